#pragma once
// The on-screen steering wheel: a finger turns it about its centre, up to a quarter turn and a half
// each way; let go, it springs back to straight. `input` is -1 (full left) to 1 (full right).
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class SteeringWheelControl : public Component,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IInitializePotentialDragHandler,
                             public IDragHandler {
public:
    static constexpr float kMaxAngle = 135.0f;    // degrees each way
    static constexpr float kReturnSpeed = 540.0f;  // degrees per second back to straight

    float input = 0.0f;
    float angle() const { return angle_; }  // degrees, clockwise positive

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void Update() override;
    void OnDisable() override;

private:
    // Clockwise angle of a screen point about the wheel's centre, in degrees.
    float PointerAngle(const PointerEventData& data);
    void SetAngle(float a);

    float angle_ = 0.0f;
    float grabAngle_ = 0.0f;   // the pointer's angle when it took hold
    float grabWheel_ = 0.0f;   // the wheel's angle then
    int holder_ = 0;
    bool held_ = false;
};

}  // namespace smk
