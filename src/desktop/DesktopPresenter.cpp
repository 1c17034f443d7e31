/*
 * Draws and swaps the window at the end of each engine frame, and feeds the frame statistics it
 * publishes to the inspector. The constructor registers it as a system and the destructor undoes
 * that, so the engine, window, renderer and pump, held by reference, must outlive it.
 */
#include "desktop/DesktopPresenter.h"

#include "engine/math/Vector2.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/EventSystem.h"

namespace smk {

DesktopPresenter::DesktopPresenter(Engine& engine, SdlWindow& window, GlRenderer& renderer, SdlEventPump& pump)
    : engine_(engine), window_(window), renderer_(renderer), pump_(pump) {
    engine_.AddSystem(this);
    SyncScreenSize();
    residentAtReset_ = ResidentMegabytes();
    Publish();
}

DesktopPresenter::~DesktopPresenter() {
    // The published getters capture this object, so they have to be withdrawn before it goes away.
    for (const char* name : kPublished) engine_.inspector().Unpublish(name);
    engine_.RemoveSystem(this);
}

void DesktopPresenter::ResetFrameStats() {
    // The time of the last present is kept, so the first interval after a reset still runs from
    // the frame before it.
    stats_.Reset();
    residentAtReset_ = ResidentMegabytes();
}

void DesktopPresenter::Publish() {
    Inspector& in = engine_.inspector();
    // Each index must match its name's position in kPublished; reordering that list alone would
    // publish figures under the wrong names.
    in.Publish(kPublished[0], nullptr, [this] { return InspectValue(static_cast<long long>(stats_.frames())); });
    in.Publish(kPublished[1], nullptr, [this] { return InspectValue(stats_.MedianFrameMs()); });
    in.Publish(kPublished[2], nullptr, [this] { return InspectValue(stats_.P95FrameMs()); });
    in.Publish(kPublished[3], nullptr, [this] { return InspectValue(static_cast<long long>(stats_.MedianDrawCalls())); });
    in.Publish(kPublished[4], nullptr, [] { return InspectValue(ResidentMegabytes()); });
    in.Publish(kPublished[5], nullptr, [] { return InspectValue(PeakResidentMegabytes()); });
    in.Publish(kPublished[6], nullptr,
               [this] { return InspectValue(std::string(render_quality::NameOf(renderer_.settings().quality))); });
    in.Publish(kPublished[7], nullptr, [this] { return InspectValue(renderer_.deviceName()); });
    in.Publish(kPublished[8], nullptr, [this] { return InspectValue(stats_.PassSummary()); });
    in.Publish(kPublished[9], nullptr, [this] { return InspectValue(ResidentMegabytes() - residentAtReset_); });
    in.Publish(kPublished[10], nullptr, [this] { return InspectValue(stats_.CpuMsPerFrame()); });
}

void DesktopPresenter::SyncScreenSize() {
    const Resolution px = window_.drawableSize();
    RenderRegistry::Of(engine_).SetScreenSize(px.width, px.height);
    EventSystem::Of(engine_).SetScreenSize(Vector2(static_cast<float>(px.width), static_cast<float>(px.height)));
}

void DesktopPresenter::FrameEnd(Engine& engine) {
    // A capture request overrides the hold, so this frame is drawn even while others are skipped.
    if (held_ && !captureRequested_) return;
    const Resolution px = window_.drawableSize();
    renderer_.RenderFrame(engine, px.width, px.height);
    if (captureRequested_) {
        // Read before the swap, because OpenGL leaves the back buffer's contents undefined
        // afterwards.
        capture_ = renderer_.ReadScreen(px.width, px.height);
        captureRequested_ = false;
    }
    window_.Swap();
    ++frames_;
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier present to measure from. Later intervals run from swap to
    // swap, so time spent held counts toward the next drawn frame.
    if (frames_ > 1)
        stats_.Add(std::chrono::duration<double, std::milli>(now - lastPresent_).count(), renderer_.stats().drawCalls);
    if (renderer_.settings().timePasses) stats_.AddPasses(renderer_.stats());
    lastPresent_ = now;
    if (scripted_) {
        if (!pump_.Poll(false)) {
            closed_ = true;
            engine.Quit();
        }
        // Handling events may have resized the window, so the cameras and UI get the new size
        // before the next scripted step.
        SyncScreenSize();
    }
}

}  // namespace smk
