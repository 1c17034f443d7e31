/*
 * Turns one finger's position into a vector no longer than 1. Press and drag both go through
 * Follow, and every change, including the reset on release or disable, ends in Set, so value and
 * knob stay together.
 */
#include "hud/JoystickControl.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace smk {

void JoystickControl::OnPointerDown(PointerEventData& data) {
    // A second finger cannot take over the stick while the first holds it.
    if (held_) return;
    held_ = true;
    holder_ = data.pointerId;
    Follow(data);
}

void JoystickControl::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void JoystickControl::OnDrag(PointerEventData& data) {
    if (held_ && data.pointerId == holder_) Follow(data);
}

void JoystickControl::OnPointerUp(PointerEventData& data) {
    if (data.pointerId != holder_) return;
    held_ = false;
    Set({});
}

void JoystickControl::OnDisable() {
    held_ = false;
    Set({});
}

void JoystickControl::Follow(const PointerEventData& data) {
    const Rect r = RectTransform::Of(gameObject()).ScreenRect();
    // A pad 200 wide on screen with travel 0.6 reaches full pull at 60; the floor of 1 avoids
    // dividing by zero.
    const float reach = std::max(1.0f, r.width * 0.5f * travel);
    Vector2 v((data.position.x - (r.x + r.width * 0.5f)) / reach, (data.position.y - (r.y + r.height * 0.5f)) / reach);
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Beyond the reach only the direction counts.
    if (len > 1.0f) v = Vector2(v.x / len, v.y / len);
    Set(v);
}

void JoystickControl::Set(const Vector2& v) {
    value_ = v;
    if (!knob) return;
    // The knob sits at the pad's centre, so its offset is in the pad's own units.
    const Rect pad = RectTransform::Of(gameObject()).rect();
    knob->anchoredPosition = Vector2(v.x * pad.width * 0.5f * travel, v.y * pad.height * 0.5f * travel);
}

}  // namespace smk
