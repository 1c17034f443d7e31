/*
 * Turns anchors, pivot, position and size into a placement in screen pixels. LayoutOf collects the
 * objects between a widget and its root canvas, then steps down from the canvas with LayoutChild,
 * each step building on its parent's result. Nothing is cached, so a query walks the chain again.
 * The walk also writes: SyncPosition reconciles anchoredPosition with the Transform at each object
 * that has a RectTransform, so even reading a rect can move a Transform.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace smk {

Rect RectLayout::ScreenRect() const {
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    const float x = pivotScreen.x - pivot.x * w;
    const float y = pivotScreen.y - pivot.y * h;
    // A mirrored (negative) scale still bounds the same area.
    return Rect::MinMaxRect(std::fmin(x, x + w), std::fmin(y, y + h), std::fmax(x, x + w), std::fmax(y, y + h));
}

float RectLayout::RotationDegrees() const {
    if (rotation == Quaternion::identity) return 0.0f;
    // The angle is read from where the rotated x axis points on screen, so a quarter turn
    // counter-clockwise gives (0, 1) and 90 degrees.
    const Vector3 right = rotation * Vector3{1.0f, 0.0f, 0.0f};
    return Mathf::Atan2(right.y, right.x) * Mathf::Rad2Deg;
}

RectTransform& RectTransform::Of(GameObject& obj) {
    if (auto* rt = obj.GetComponent<RectTransform>()) return *rt;
    return *obj.AddComponent<RectTransform>();
}

RectLayout RectTransform::ScreenLayout() { return LayoutOf(gameObject()); }

RectLayout RectTransform::LayoutOf(GameObject& obj) {
    Canvas* canvas = Canvas::RootCanvasOf(obj);
    if (!canvas) return {};
    std::vector<GameObject*> chain;  // from the object up to (not including) the canvas object
    for (GameObject* g = &obj; g && g != &canvas->gameObject(); g = g->parent()) chain.push_back(g);
    RectLayout layout = canvas->RootLayout();
    // The chain was gathered from the object upwards, so it is walked in reverse: a child can't be
    // placed before its parent.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) layout = LayoutChild(layout, **it);
    return layout;
}

Rect RectTransform::ScreenRect() {
    RectLayout layout = ScreenLayout();
    return layout.valid ? layout.ScreenRect() : Rect{};
}

Rect RectTransform::rect() {
    RectLayout layout = ScreenLayout();
    // Without a canvas there is no parent size to stretch over, so sizeDelta alone stands for the
    // size.
    if (!layout.valid) return Rect{Vector2::Scale(sizeDelta, pivot) * -1.0f, sizeDelta};
    return Rect{Vector2::Scale(layout.size, layout.pivot) * -1.0f, layout.size};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one - pivot);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Moves the lower-left corner and leaves offsetMax where it was. With size 100, pivot 0.5 and
    // position 0, the offsets are -50 and 50; setting -30 gives shift 20, size 80 and position 10,
    // so they become -30 and 50.
    const Vector2 shift = v - offsetMin();
    sizeDelta -= shift;
    anchoredPosition += Vector2::Scale(shift, Vector2::one - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    // The mirror case: the size grows by the shift and the pivot moves by its own fraction of it,
    // which keeps offsetMin in place.
    const Vector2 shift = v - offsetMax();
    sizeDelta += shift;
    anchoredPosition += Vector2::Scale(shift, pivot);
}

void RectTransform::Stretch(const Vector2& offsetMinValue, const Vector2& offsetMaxValue) {
    anchorMin = Vector2::zero;
    anchorMax = Vector2::one;
    // Each setter preserves the other's offset, so both values hold afterwards. Offsets 10 and -10
    // leave sizeDelta at -20, a margin of 10 on either side.
    SetOffsetMin(offsetMinValue);
    SetOffsetMax(offsetMaxValue);
}

void RectTransform::Place(const Vector2& anchor, const Vector2& pivotValue, const Vector2& position,
                          const Vector2& size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotValue;
    anchoredPosition = position;
    sizeDelta = size;
}

Vector2 RectTransform::SyncPosition(const Vector2& anchorReference) {
    Transform& t = transform();
    const Vector3 lp = t.localPosition();
    const bool anchoredMoved = anchoredPosition != syncedAnchored_;
    const bool transformMoved = lp.x != syncedLocal_.x || lp.y != syncedLocal_.y;
    // The Transform wins only if it alone changed; when both did, anchoredPosition wins. With the
    // reference at 50, a Transform moved to x 70 yields an anchored x of 20.
    if (transformMoved && !anchoredMoved) anchoredPosition = Vector2{lp.x, lp.y} - anchorReference;
    const Vector2 local = anchorReference + anchoredPosition;
    // Written even when neither side changed, because a resized parent shifts the reference and
    // the widget has to follow it. The z value is kept.
    t.SetLocalPosition({local.x, local.y, lp.z});
    // Both values are remembered as written, so the next walk doesn't mistake this update for a
    // move from outside.
    syncedLocal_ = local;
    syncedAnchored_ = anchoredPosition;
    return local;
}

RectLayout RectTransform::LayoutChild(const RectLayout& parent, GameObject& child) {
    RectLayout out;
    out.valid = parent.valid;
    Transform& t = child.transform();
    Vector2 localPivot;
    if (auto* rt = child.GetComponent<RectTransform>()) {
        const Vector2 parentMin = Vector2::Scale(parent.size, parent.pivot) * -1.0f;
        const Vector2 span = rt->anchorMax - rt->anchorMin;
        // The point in the parent rect that anchoredPosition is measured from: the pivot's
        // fraction of the way between the anchors. For a parent 200 wide with pivot 0.5, parentMin
        // is -100; anchors 0.25 and 0.75 with pivot 0.5 give -100 + 200 * 0.5 = 0, and a width of
        // 100 plus sizeDelta.
        const Vector2 reference = parentMin + Vector2::Scale(parent.size, rt->anchorMin + Vector2::Scale(span, rt->pivot));
        localPivot = rt->SyncPosition(reference);
        out.size = Vector2::Scale(parent.size, span) + rt->sizeDelta;
        out.pivot = rt->pivot;
    } else {
        const Vector3 lp = t.localPosition();
        localPivot = {lp.x, lp.y};
        out.size = parent.size;
        out.pivot = parent.pivot;
    }
    // The offset is in the parent's units, so it is scaled to pixels first and then turned by the
    // parent's rotation. The child's own scale and rotation don't move its pivot.
    Vector3 offset{localPivot.x * parent.scale.x, localPivot.y * parent.scale.y, 0.0f};
    if (parent.rotation != Quaternion::identity) offset = parent.rotation * offset;
    out.pivotScreen = parent.pivotScreen + Vector2{offset.x, offset.y};
    const Vector3 ls = t.localScale();
    // Kept beside the child's own scale because anchoredPosition counts in parent units; code
    // turning a pixel shift into an anchoredPosition change divides by this.
    out.parentScale = parent.scale;
    out.scale = Vector2::Scale(parent.scale, {ls.x, ls.y});
    const Quaternion lr = t.localRotation();
    out.rotation = lr == Quaternion::identity ? parent.rotation : parent.rotation * lr;
    return out;
}

}  // namespace smk
