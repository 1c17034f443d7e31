#pragma once
// Where a widget sits: anchors that pin its corners to fractions of the parent's rect, a pivot, an
// offset of the pivot from the anchors and a size on top of the anchored span. Authored in canvas
// units, so one layout draws at any window size (the canvas scales canvas units to pixels).
//
// The object's Transform follows: its local position is the pivot's place in the parent rect, so
// world positions of UI objects are screen pixels and game code can copy one widget's world
// position to another. Moving the Transform moves the widget; local scale scales it and local z
// rotation turns it (gauge needles).
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace smk {

// A widget's placement on screen, worked out down the chain from its canvas.
struct RectLayout {
    bool valid = false;              // false when the object is not under a canvas
    Vector2 pivotScreen;             // screen pixels of the pivot
    Vector2 scale{1.0f, 1.0f};       // screen pixels per unit of this rect
    Vector2 parentScale{1.0f, 1.0f}; // screen pixels per unit of the parent rect (anchoredPosition units)
    Quaternion rotation;             // accumulated from the canvas down
    Vector2 size;                    // in this rect's own units
    Vector2 pivot{0.5f, 0.5f};

    // Screen pixels, origin bottom-left, y up; the unrotated rect about the pivot.
    Rect ScreenRect() const;
    // Degrees counter-clockwise on screen.
    float RotationDegrees() const;
};

class RectTransform : public Component {
public:
    static constexpr Vector2 kDefaultSize{100.0f, 100.0f};

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta = kDefaultSize;

    // The object's rect transform, added when it has none.
    static RectTransform& Of(GameObject& obj);

    // Screen pixels, origin bottom-left, y up; an empty rect when the object is not under a canvas.
    Rect ScreenRect();
    RectLayout ScreenLayout();
    // This rect relative to its own pivot, in its own units.
    Rect rect();

    // Corner offsets from the anchors (what a stretched widget is usually authored with).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Anchors at the parent's corners with the given insets (left/bottom in `min`, right/top in `max`).
    void Stretch(const Vector2& offsetMinValue = {}, const Vector2& offsetMaxValue = {});
    // Both anchors at one point of the parent, with a pivot, a position and a size.
    void Place(const Vector2& anchor, const Vector2& pivotValue, const Vector2& position, const Vector2& size);

    // One step of a layout walk: the child's placement from its parent's. Objects without a rect
    // transform span their parent's rect, offset by their Transform's local position.
    static RectLayout LayoutChild(const RectLayout& parent, GameObject& child);
    // The placement of any object under a canvas, with or without a rect transform.
    static RectLayout LayoutOf(GameObject& obj);

private:
    // Keeps anchoredPosition and the Transform's local position in step; whichever was changed
    // since the last walk wins. Returns the pivot's place in the parent rect.
    Vector2 SyncPosition(const Vector2& anchorReference);

    Vector2 syncedLocal_;
    Vector2 syncedAnchored_;
};

}  // namespace smk
