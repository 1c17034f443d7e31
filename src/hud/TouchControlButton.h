#pragma once
// One on-screen pedal or button: pressed (1) while a finger or the held mouse is on it, else 0,
// tinted to show it. A finger sliding onto it presses it without lifting, so a thumb can roll
// from the brake to the gas; a mouse only hovering over it does not.
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class Image;

class TouchControlButton : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler {
public:
    float input = 0.0f;
    Ref<Image> inputImage;
    Color startColor = Color::white;
    Color pressedColor = Color(0.7f, 0.7f, 0.7f, 1.0f);

    bool pressed() const { return input > 0.0f; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

private:
    void Set(float value);
};

}  // namespace smk
