#pragma once
// The triangles of UI pictures: a sprite or colour over its rect (optionally kept to the
// sprite's shape), fill bars that show part of the rect (left to right, bottom to top, or a
// clockwise sweep round the centre), raw images with their uv part, and glyph quads; all turned
// about the widget's pivot by its rotation. Vertices are screen pixels (origin bottom-left),
// uv and colour, as the overlay program reads them, and where they lie in their picture's own
// shape (a rounded box), from which the program works out how much of each pixel the shape
// covers: edges come out smooth at any position and turn, not stepped.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiDrawItem.h"

namespace smk {

// An edge too far to reach: the shape of a glyph quad, which its atlas already smooths.
inline constexpr float kUiNoEdge = 1.0e6f;

struct UiVertex {
    float x, y, u, v, r, g, b, a;
    // The vertex in its shape's frame (from the shape's centre, unturned), the shape's half size
    // and its corner radius, all in pixels.
    float shapeX = 0.0f, shapeY = 0.0f, halfWidth = kUiNoEdge, halfHeight = kUiNoEdge, cornerRadius = 0.0f;
};

class UiGeometry {
public:
    // Sweeps are drawn with this many slices per full turn.
    static constexpr int kRadialSegments = 72;

    // An image or raw image item as triangles (empty when nothing of it shows).
    static std::vector<UiVertex> ImageTriangles(const UiDrawItem& item);
    // A quad at `screen` showing `uv`, turned like the item.
    static void AddQuad(std::vector<UiVertex>& out, const Rect& screen, const Rect& uv, const Color& c,
                        const UiDrawItem& turnedLike);
    // The rect a sprite of this size occupies inside `rect` when its shape is kept.
    static Rect FitAspect(const Rect& rect, float spriteWidth, float spriteHeight);
    // Gives an image item's vertices their place in its shape: the whole (fitted) rect with
    // corners of `cornerRadius` pixels, so a partly filled bar keeps its rounded start.
    static void SetShape(std::vector<UiVertex>& verts, const UiDrawItem& item, float cornerRadius);
    // Plain-colour panels are drawn with rounded corners of this many canvas units (at most a
    // third of their shorter side); anything spanning the whole window stays square.
    static constexpr float kPanelCornerRadius = 6.0f;
    static float PanelCornerRadius(const UiDrawItem& item, float canvasScale, float screenWidth, float screenHeight);

private:
    static void AddRadial(std::vector<UiVertex>& out, const Rect& rect, const Rect& uv, const UiDrawItem& item);
    static void Turn(std::vector<UiVertex>& verts, size_t from, const UiDrawItem& item);
};

}  // namespace smk
