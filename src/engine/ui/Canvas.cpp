/*
 * Works out how many pixels a canvas unit covers and uses that factor to lay out the root and
 * convert screen points. The window size comes from the event system, where a canvas registers
 * when enabled and unregisters when disabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"

namespace smk {

Vector2 Canvas::screenSize() const { return EventSystem::Of(engine()).screenSize(); }

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
    const Vector2 screen = screenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logs makes doubling one side and halving the other cancel out at 0.5. A 3840x1080
    // window against 1920x1080 gives logs 1 and 0, blended 0.5, so the factor is about 1.414.
    const float blended = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
    return std::exp2(blended);
}

RectLayout Canvas::RootLayout() {
    const Vector2 screen = screenSize();
    float s = ScaleFactor();
    // constantScaleFactor is returned unchecked and may be zero or negative, and the size is
    // divided by s below.
    if (s <= 0.0f) s = 1.0f;
    RectLayout layout;
    layout.valid = true;
    layout.pivotScreen = screen * 0.5f;
    layout.scale = {s, s};
    layout.size = screen / s;
    layout.pivot = {0.5f, 0.5f};
    Transform& t = transform();
    const float z = t.position().z;
    t.SetPosition({layout.pivotScreen.x, layout.pivotScreen.y, z});
    t.SetLocalScale({s, s, 1.0f});
    return layout;
}

bool Canvas::isRootCanvas() const { return RootCanvasOf(gameObject()) == this; }

Vector2 Canvas::ScreenToCanvas(const Vector2& screenPoint) const {
    float s = ScaleFactor();
    if (s <= 0.0f) s = 1.0f;
    return screenPoint / s;
}

Canvas* Canvas::RootCanvasOf(const GameObject& obj) {
    Canvas* top = nullptr;
    // The walk does not stop at the first canvas: later finds overwrite earlier ones, so the
    // outermost wins.
    for (const GameObject* g = &obj; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) top = c;
    return top;
}

void Canvas::OnEnable() { EventSystem::Of(engine()).RegisterCanvas(*this); }

void Canvas::OnDisable() {
    if (EventSystem* es = EventSystem::Find(engine())) es->UnregisterCanvas(*this);
}

}  // namespace smk
