#pragma once
// The triangles of UI pictures: a sprite or colour over its rect (optionally kept to the
// sprite's shape), fill bars that show part of the rect (left to right, bottom to top, or a
// clockwise sweep round the centre), raw images with their uv part, and glyph quads; all turned
// about the widget's pivot by its rotation. Vertices are screen pixels (origin bottom-left),
// uv and colour, as the overlay program reads them.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiDrawItem.h"

namespace smk {

struct UiVertex {
    float x, y, u, v, r, g, b, a;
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

private:
    static void AddRadial(std::vector<UiVertex>& out, const Rect& rect, const Rect& uv, const UiDrawItem& item);
    static void Turn(std::vector<UiVertex>& verts, size_t from, const UiDrawItem& item);
};

}  // namespace smk
