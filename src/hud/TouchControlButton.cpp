#include "hud/TouchControlButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace smk {

void TouchControlButton::OnPointerEnter(PointerEventData& data) {
    // Only a pointer that is down presses on entering: a finger sliding over, not a hovering mouse.
    if (EventSystem::Of(engine()).IsPointerDown(data.pointerId)) Set(1.0f);
}

void TouchControlButton::OnPointerExit(PointerEventData&) { Set(0.0f); }

void TouchControlButton::OnPointerDown(PointerEventData&) { Set(1.0f); }

void TouchControlButton::OnPointerUp(PointerEventData&) { Set(0.0f); }

// A hidden button lets go at once, so a pedal hidden under a finger does not stay held.
void TouchControlButton::OnDisable() { input = 0.0f; }

void TouchControlButton::Set(float value) {
    input = value;
    if (inputImage) inputImage->color = input > 0.0f ? pressedColor : startColor;
}

}  // namespace smk
