#pragma once
// One thing the UI asks the renderer to draw: a rectangle with a colour and a texture (an image, a
// raw image) or a text. The list of them, in draw order, is the whole picture of the UI; the
// desktop renderer draws it and tests read it.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Texture.h"

namespace smk {

class GameObject;

enum class UiDrawKind { Image, RawImage, Text };

// Simple stretches the sprite over the rect; Filled shows only the part given by the fill amount
// (level bars, gauges, count-down rings).
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal uses Left/Right, Vertical uses Bottom/Top, Radial360 starts at
// Bottom, Right, Top or Left and sweeps clockwise unless fillClockwise is false.
enum class FillOrigin { Left, Right, Bottom, Top };

// Where a text sits in its rect.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    // The object that owns the graphic; valid until the scene changes (the list is rebuilt each frame).
    const GameObject* object = nullptr;
    int canvasSortingOrder = 0;

    // Screen pixels, origin at the bottom-left corner, y up. The rect is the unrotated one; the
    // renderer turns it by `rotation` degrees counter-clockwise about `pivot`.
    Rect rect;
    Vector2 pivot;
    float rotation = 0.0f;
    // Set when a rect mask above the graphic clips it; nothing outside `clip` is drawn.
    bool clipped = false;
    Rect clip;

    // The graphic's colour times its selectable tint, with the canvas groups' alpha applied.
    Color color = Color::white;

    // Image and raw image.
    std::shared_ptr<Texture> texture;  // null: a plain coloured rect
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Text.
    std::string text;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int bestFitMinSize = 0;
    int bestFitMaxSize = 0;
};

}  // namespace smk
