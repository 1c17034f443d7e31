/*
 * Scrolls by changing the content's anchoredPosition and measuring the result in screen pixels.
 * Dragging and the wheel set a position, clamp it so the content covers the view, then report the
 * normalized position if it changed. The setters go the other way, from a normalized value to a
 * pixel shift. Layout groups on the content are rebuilt before measuring, so the figures include
 * rows just added.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace smk {

namespace {
constexpr int kX = 0;
constexpr int kY = 1;

float Min(const Rect& r, int axis) { return axis == kX ? r.xMin() : r.yMin(); }
float Max(const Rect& r, int axis) { return axis == kX ? r.xMax() : r.yMax(); }

// The shift that keeps content [cMin, cMax] covering view [vMin, vMax]; content that fits is
// pinned to the view's high edge (top) or low edge (left).
float CoverShift(float cMin, float cMax, float vMin, float vMax, bool pinHigh) {
    // With a view of 0 to 100, content at 20 to 60 fits and pinHigh shifts it by 40, to 60 to 100.
    if (cMax - cMin <= vMax - vMin) return pinHigh ? vMax - cMax : vMin - cMin;
    // Larger content moves only when a gap shows. In a view of 0 to 100, content at 10 to 210
    // shifts by -10 and content at -150 to 50 shifts by 50.
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
}
}  // namespace

Rect ScrollRect::ViewRect() {
    if (RectTransform* v = viewport.Get()) return v->ScreenRect();
    return RectTransform::Of(gameObject()).ScreenRect();
}

Rect ScrollRect::ContentRect() { return content ? content->ScreenRect() : Rect{}; }

// Rows added this frame count before the position is read or set.
void ScrollRect::RebuildContent() {
    if (!content) return;
    if (auto* layout = content->gameObject().GetComponent<VerticalLayoutGroup>()) layout->Rebuild();
    if (auto* row = content->gameObject().GetComponent<HorizontalLayoutGroup>()) row->Rebuild();
}

float ScrollRect::NormalizedAxis(int axis) {
    RebuildContent();
    const Rect v = ViewRect(), c = ContentRect();
    // The length of content that doesn't fit. With a view of 0 to 100 and content 300 tall, 200 is
    // hidden: content starting at -200 has its top in view and gives 200 / 200 = 1, while content
    // starting at 0 gives 0.
    const float hidden = (Max(c, axis) - Min(c, axis)) - (Max(v, axis) - Min(v, axis));
    // With nothing to scroll, the answer is the edge CoverShift pins to: top is 1, left is 0. This
    // also keeps the division below from meeting zero.
    if (!content || hidden <= 0.0f) return axis == kY ? 1.0f : 0.0f;
    return (Min(v, axis) - Min(c, axis)) / hidden;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RebuildContent();
    const Rect v = ViewRect(), c = ContentRect();
    const float hidden = (Max(c, axis) - Min(c, axis)) - (Max(v, axis) - Min(v, axis));
    if (!content || hidden <= 0.0f) return;
    // NormalizedAxis solved for the content's low edge: value 0.5 with 200 hidden puts that edge
    // 100 pixels below the view's.
    const float targetMin = Min(v, axis) - Mathf::Clamp01(value) * hidden;
    Vector2 shift;
    (axis == kX ? shift.x : shift.y) = targetMin - Min(c, axis);
    MoveContent(shift);
}

Vector2 ScrollRect::normalizedPosition() { return {NormalizedAxis(kX), NormalizedAxis(kY)}; }

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    // Taken before either axis moves, so a change on both raises one event.
    const Vector2 before = normalizedPosition();
    SetNormalizedAxis(kX, position.x);
    SetNormalizedAxis(kY, position.y);
    NotifyIfMoved(before);
}

float ScrollRect::verticalNormalizedPosition() { return NormalizedAxis(kY); }
float ScrollRect::horizontalNormalizedPosition() { return NormalizedAxis(kX); }

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    const Vector2 before = normalizedPosition();
    SetNormalizedAxis(kY, value);
    NotifyIfMoved(before);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    const Vector2 before = normalizedPosition();
    SetNormalizedAxis(kX, value);
    NotifyIfMoved(before);
}

void ScrollRect::MoveContent(const Vector2& screenShift) {
    if (!content) return;
    const RectLayout layout = content->ScreenLayout();
    // A zero scale would divide by zero below, and without a canvas there are no pixels to
    // convert.
    if (!layout.valid || layout.parentScale.x == 0.0f || layout.parentScale.y == 0.0f) return;
    // Pixels become parent units: at a parent scale of 2, a shift of 30 pixels adds 15.
    content->anchoredPosition += Vector2{screenShift.x / layout.parentScale.x, screenShift.y / layout.parentScale.y};
}

void ScrollRect::ClampContent() {
    if (!content) return;
    const Rect v = ViewRect(), c = ContentRect();
    Vector2 shift;
    // An axis that is switched off keeps a zero shift, so clamping leaves it where it was placed.
    if (horizontal) shift.x = CoverShift(c.xMin(), c.xMax(), v.xMin(), v.xMax(), false);
    if (vertical) shift.y = CoverShift(c.yMin(), c.yMax(), v.yMin(), v.yMax(), true);
    if (shift != Vector2::zero) MoveContent(shift);
}

void ScrollRect::NotifyIfMoved(const Vector2& before) {
    const Vector2 after = normalizedPosition();
    // An exact comparison: a drag or wheel step that clamping cancels completely raises no event.
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content) return;
    // Rebuilt before the start position is stored, so that position belongs to the current rows.
    RebuildContent();
    dragging_ = true;
    pointerStart_ = data.pressPosition;  // the content stays under the finger from the press on
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    // A drag that didn't pass through OnBeginDrag has no start values to measure from.
    if (!dragging_ || !content) return;
    const RectLayout layout = content->ScreenLayout();
    if (!layout.valid || layout.parentScale.x == 0.0f || layout.parentScale.y == 0.0f) return;
    const Vector2 before = normalizedPosition();
    // Measured from the press, not added up event by event. Movement lost to clamping therefore
    // doesn't build up an offset: when the pointer comes back, the content is under the same point
    // again.
    const Vector2 moved = data.position - pointerStart_;
    Vector2 target = contentStart_;
    if (horizontal) target.x += moved.x / layout.parentScale.x;
    if (vertical) target.y += moved.y / layout.parentScale.y;
    content->anchoredPosition = target;
    ClampContent();
    NotifyIfMoved(before);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!content) return;
    RebuildContent();
    // Wheel forward shows what is above: the content moves down.
    Vector2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    if (vertical && !horizontal) {
        // On a one-axis view the stronger wheel direction drives that axis, so a sideways wheel
        // still scrolls a vertical list.
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 before = normalizedPosition();
    // Sensitivity is already in anchoredPosition units, so no scale division is needed. One notch
    // forward at sensitivity 20 lowers the content by 20.
    content->anchoredPosition += delta * scrollSensitivity;
    ClampContent();
    NotifyIfMoved(before);
}

}  // namespace smk
