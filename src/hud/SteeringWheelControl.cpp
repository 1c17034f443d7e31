#include "hud/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace smk {

namespace {
// The shortest turn from one angle to another, in -180..180.
float Wrap(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}
}  // namespace

float SteeringWheelControl::PointerAngle(const PointerEventData& data) {
    const Rect r = RectTransform::Of(gameObject()).ScreenRect();
    const float dx = data.position.x - (r.x + r.width * 0.5f);
    const float dy = data.position.y - (r.y + r.height * 0.5f);
    return -std::atan2(dy, dx) * Mathf::Rad2Deg;  // screen y is up: clockwise is a falling angle
}

void SteeringWheelControl::OnPointerDown(PointerEventData& data) {
    if (held_) return;  // the first thumb on the wheel steers it
    held_ = true;
    holder_ = data.pointerId;
    grabAngle_ = PointerAngle(data);
    grabWheel_ = angle_;
}

void SteeringWheelControl::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void SteeringWheelControl::OnDrag(PointerEventData& data) {
    if (!held_ || data.pointerId != holder_) return;
    // Turning is followed in small steps, so a long turn past the bottom does not flip sides.
    const float now = PointerAngle(data);
    grabWheel_ += Wrap(now - grabAngle_);
    grabAngle_ = now;
    SetAngle(grabWheel_);
}

void SteeringWheelControl::OnPointerUp(PointerEventData& data) {
    if (data.pointerId == holder_) held_ = false;
}

void SteeringWheelControl::Update() {
    if (held_ || angle_ == 0.0f) return;
    const float step = kReturnSpeed * engine().time().deltaTime();
    SetAngle(angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step));
}

void SteeringWheelControl::OnDisable() {
    held_ = false;
    SetAngle(0.0f);
}

void SteeringWheelControl::SetAngle(float a) {
    angle_ = std::clamp(a, -kMaxAngle, kMaxAngle);
    grabWheel_ = std::clamp(grabWheel_, -kMaxAngle, kMaxAngle);
    input = angle_ / kMaxAngle;
    transform().SetLocalEulerAngles({0.0f, 0.0f, -angle_});
}

}  // namespace smk
