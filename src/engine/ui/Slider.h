#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider. The pointer's
// place along the drag area (the handle's parent rect, else the slider's own rect) maps to the
// value; pressing on the handle grabs it where it is instead of jumping.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace smk {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Stretched from the minimum end to the value (or, when it is a Filled image, filled to it).
    Ref<RectTransform> fillRect;
    // Placed at the value along the drag area.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-clamps the value (and reports a change).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range and rounded (half to even) when wholeNumbers; fires on change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Screen rect the pointer maps across, and the screen point that stands for a normalized value.
    Rect DragArea();
    Vector2 ScreenPointFor(float normalized);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    bool MayDrag() const;
    bool Reversed() const;
    int Axis() const;
    void UpdateDrag(const Vector2& screenPoint);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Vector2 grabOffset_;
};

}  // namespace smk
