#pragma once
// Base of the widgets a player operates (buttons, toggles, sliders, input fields, choice lists).
// It tracks hover and press to tint its target graphic, and answers whether it can be used now:
// its own interactable flag, its component and object enabled, and every canvas group above it
// interactable.
#include <set>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

enum class SelectableState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    // The graphic tinted by state; the object's own graphic when not set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    SelectableState state() const;
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyTint() const;

private:
    std::set<int> pressedBy_;
    std::set<int> hoveredBy_;
};

}  // namespace smk
