#pragma once
// The root of a UI tree. Layouts are authored in canvas units at a reference resolution; the canvas
// scales them to the window (blending between matching the width and matching the height), so a
// menu authored at 1920x1080 draws at any window size. Canvases draw in order of sortingOrder
// (lower first; equal orders in the order they were enabled), the widgets of one canvas in tree
// order: parents before children, earlier siblings first.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace smk {

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is constantScaleFactor pixels
    ScaleWithScreenSize,  // canvas units follow the window against referenceResolution
};

class Canvas : public Component {
public:
    static constexpr Vector2 kDefaultReferenceResolution{1920.0f, 1080.0f};
    // Halfway between matching width and height: wide and tall windows both keep the layout readable.
    static constexpr float kDefaultMatchWidthOrHeight = 0.5f;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution = kDefaultReferenceResolution;
    // 0 matches the width, 1 the height; values between blend the two on a log scale.
    float matchWidthOrHeight = kDefaultMatchWidthOrHeight;
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;

    // The window size in pixels (from the event system).
    Vector2 screenSize() const;
    // Pixels per canvas unit.
    float ScaleFactor() const;
    // The whole screen as this canvas's rect; also places the canvas object's Transform at the
    // screen centre with the scale factor, so world positions below it are screen pixels.
    RectLayout RootLayout();
    // A canvas with no canvas above it draws its tree; nested canvases are part of their parent's.
    bool isRootCanvas() const;
    // Screen pixels to canvas units measured from the canvas's bottom-left corner.
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const;

    // The topmost canvas at or above the object, or null.
    static Canvas* RootCanvasOf(const GameObject& obj);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace smk
