#include "desktop/DesktopPresenter.h"

#include "engine/math/Vector2.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/EventSystem.h"

namespace smk {

DesktopPresenter::DesktopPresenter(Engine& engine, SdlWindow& window, GlRenderer& renderer, SdlEventPump& pump)
    : engine_(engine), window_(window), renderer_(renderer), pump_(pump) {
    engine_.AddSystem(this);
    SyncScreenSize();
}

DesktopPresenter::~DesktopPresenter() { engine_.RemoveSystem(this); }

void DesktopPresenter::SyncScreenSize() {
    const Resolution px = window_.drawableSize();
    RenderRegistry::Of(engine_).SetScreenSize(px.width, px.height);
    EventSystem::Of(engine_).SetScreenSize(Vector2(static_cast<float>(px.width), static_cast<float>(px.height)));
}

void DesktopPresenter::FrameEnd(Engine& engine) {
    const Resolution px = window_.drawableSize();
    renderer_.RenderFrame(engine, px.width, px.height);
    if (captureRequested_) {
        capture_ = renderer_.ReadScreen(px.width, px.height);
        captureRequested_ = false;
    }
    window_.Swap();
    ++frames_;
    if (scripted_) {
        if (!pump_.Poll(false)) {
            closed_ = true;
            engine.Quit();
        }
        SyncScreenSize();
    }
}

}  // namespace smk
