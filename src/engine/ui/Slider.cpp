/*
 * Keeps a value within bounds, shows it through a fill and a handle, and lets a pointer drag it.
 * Changes to the value, bounds or rounding all end in Set, which clamps, redraws and then notifies
 * if asked. A drag becomes a fraction of the drag area, then a value, then goes through the same
 * path. Press and hover come from Selectable, whose interactable check also gates dragging.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace smk {

namespace {
float Along(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // The current value is set again to fit the new bounds: raising the minimum to 5 turns a value
    // of 3 into 5 and notifies.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::ClampValue(float v) const {
    float out = Mathf::Clamp(v, minValue_, maxValue_);
    if (wholeNumbers_) out = Mathf::Round(out);
    return out;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Redrawn even when the value is the same, since new bounds move the fraction: value 5 in 0 to
    // 10 sits at 0.5, and in 0 to 20 at 0.25. It precedes the event, so listeners find the visuals
    // up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal bounds leave no span to divide by, so the slider shows its start.
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue_, maxValue_, t)); }

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

Rect Slider::DragArea() {
    if (RectTransform* handle = handleRect.Get()) {
        // The handle's anchors are fractions of its parent, so that rect is what pointer positions
        // must be measured against. Without a usable parent rect the slider's own rect serves.
        if (GameObject* area = handle->gameObject().parent()) {
            if (auto* rt = area->GetComponent<RectTransform>()) return rt->ScreenRect();
        }
    }
    return RectTransform::Of(gameObject()).ScreenRect();
}

// The inverse of UpdateDrag with no grab offset, centred across the other axis. For an area from x
// 100 to 300 running right to left, 0.25 flips to 0.75 and gives x 250.
Vector2 Slider::ScreenPointFor(float normalized) {
    const Rect area = DragArea();
    float t = Mathf::Clamp01(normalized);
    if (Reversed()) t = 1.0f - t;
    Vector2 p = area.center();
    if (Axis() == 0) {
        p.x = area.xMin() + t * area.width;
    } else {
        p.y = area.yMin() + t * area.height;
    }
    return p;
}

bool Slider::MayDrag() const { return IsInteractable(); }

void Slider::UpdateDrag(const Vector2& screenPoint) {
    const Rect area = DragArea();
    const int axis = Axis();
    const float length = axis == 0 ? area.width : area.height;
    // An area with no length can't yield a fraction, so the value is left alone.
    if (length <= 0.0f) return;
    const float start = axis == 0 ? area.xMin() : area.yMin();
    float t = Mathf::Clamp01((Along(screenPoint - grabOffset_, axis) - start) / length);
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // Runs before the check so the press is recorded for the tint even when the slider can't be
    // dragged.
    Selectable::OnPointerDown(data);
    if (!MayDrag()) return;
    // Cleared on each press; otherwise an offset from an earlier grab would skew a press on the
    // track.
    grabOffset_ = Vector2::zero;
    RectTransform* handle = handleRect.Get();
    if (handle && handle->gameObject().activeInHierarchy()) {
        const Rect h = handle->ScreenRect();
        if (h.Contains(data.position)) {
            // A press on the handle changes no value. Taken at x 54 with its centre at 50, the
            // offset is 4, so dragging to 64 aims at 60. A press elsewhere jumps to that point.
            grabOffset_ = data.position - h.center();  // hold the handle where it was taken
            return;
        }
    }
    UpdateDrag(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    // Checked on each move, so a slider that stops being interactable halfway through a drag stops
    // following.
    if (MayDrag()) UpdateDrag(data.position);
}

// The slider follows the finger from the first move; a drag threshold would make it stick.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

// Brings the value within bounds and places the fill and handle without raising an event.
void Slider::OnEnable() { Set(value_, false); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = fillRect.Get()) {
        auto* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            // A filled image shows the fraction itself, so its anchors stay as they are.
            image->SetFillAmount(t);
        } else {
            // Otherwise the fill is stretched between anchors: 0.3 spans 0 to 0.3, or 0.7 to 1
            // when reversed. Anchors on the other axis are preserved.
            Vector2 lo = fill->anchorMin, hi = fill->anchorMax;
            (axis == 0 ? lo.x : lo.y) = Reversed() ? 1.0f - t : 0.0f;
            (axis == 0 ? hi.x : hi.y) = Reversed() ? 1.0f : t;
            fill->anchorMin = lo;
            fill->anchorMax = hi;
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both anchors meet at one point along the axis, so the handle moves with the value and
        // keeps its length there.
        const float at = Reversed() ? 1.0f - t : t;
        Vector2 lo = handle->anchorMin, hi = handle->anchorMax;
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

}  // namespace smk
