#pragma once
// The on-screen stick: a finger pulls the knob away from the pad's centre, as far as the pad's
// rim; let go, the knob snaps back. The car steers by the sideways pull, -1 (left) to 1 (right).
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class RectTransform;

class JoystickControl : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IInitializePotentialDragHandler,
                        public IDragHandler {
public:
    // The knob, moved inside the pad (optional).
    Ref<RectTransform> knob;
    // How far the knob may travel, as a share of the pad's half width.
    float travel = 0.6f;

    Vector2 value() const { return value_; }
    float horizontalInput() const { return value_.x; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnDisable() override;

private:
    void Follow(const PointerEventData& data);
    void Set(const Vector2& v);

    Vector2 value_;
    int holder_ = 0;
    bool held_ = false;
};

}  // namespace smk
