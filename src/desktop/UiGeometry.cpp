/*
 * Builds UI triangles as flat vertex lists. ImageTriangles fits the rect to the sprite if asked,
 * cuts rect and uv down to the filled part, and calls AddQuad or AddRadial, which append upright
 * vertices and then have Turn rotate them. SetShape runs afterwards on the finished vertices and
 * undoes the rotation to find where they lie in their picture's box. Vertices that never pass
 * through SetShape keep the far-off default edges.
 */
#include "desktop/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {

namespace {
// The square's corners lie at 45° plus whole quarter turns; sweeps reach from -360° to +720°.
constexpr float kFirstCorner = -315.0f;
constexpr float kLastAngle = 720.0f;
constexpr float kQuarterTurn = 90.0f;

UiVertex Vertex(float x, float y, float u, float v, const Color& c) { return {x, y, u, v, c.r, c.g, c.b, c.a}; }

// The start of a sweep, in degrees counter-clockwise from the right.
float StartAngle(FillOrigin o) {
    switch (o) {
        case FillOrigin::Bottom: return -90.0f;
        case FillOrigin::Right: return 0.0f;
        case FillOrigin::Top: return 90.0f;
        case FillOrigin::Left: return 180.0f;
    }
    return -90.0f;
}

// Where a ray from the centre at `degrees` leaves the unit square, in -1..1.
Vector2 SquareEdge(float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component pushes the point out to the square: 45° gives (1, 1) and
    // 30° gives (1, 0.577). That component is at least 0.707, so it can't be zero.
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}
}  // namespace

Rect UiGeometry::FitAspect(const Rect& rect, float spriteWidth, float spriteHeight) {
    // Sizes of zero or less have no usable aspect and could divide by zero, so the rect comes back
    // as it is.
    if (spriteWidth <= 0.0f || spriteHeight <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    const float sprite = spriteWidth / spriteHeight, box = rect.width / rect.height;
    // A sprite relatively wider than the box keeps the full width: 200x100 in a 100x100 rect
    // becomes 100x50, moved up by 25.
    if (sprite > box) {
        const float h = rect.width / sprite;
        return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
    }
    const float w = rect.height * sprite;
    return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
}

// Rotates counter-clockwise about the pivot, in place. `from` marks where the caller's own
// vertices start, so shapes already in the list are not turned again.
void UiGeometry::Turn(std::vector<UiVertex>& verts, size_t from, const UiDrawItem& item) {
    if (item.rotation == 0.0f) return;
    const float a = item.rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    for (size_t i = from; i < verts.size(); ++i) {
        const float x = verts[i].x - item.pivot.x, y = verts[i].y - item.pivot.y;
        verts[i].x = item.pivot.x + x * c - y * s;
        verts[i].y = item.pivot.y + x * s + y * c;
    }
}

void UiGeometry::AddQuad(std::vector<UiVertex>& out, const Rect& r, const Rect& uv, const Color& c,
                         const UiDrawItem& turnedLike) {
    const size_t from = out.size();
    const UiVertex bl = Vertex(r.x, r.y, uv.x, uv.y, c), br = Vertex(r.xMax(), r.y, uv.xMax(), uv.y, c);
    const UiVertex tl = Vertex(r.x, r.yMax(), uv.x, uv.yMax(), c), tr = Vertex(r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), c);
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    Turn(out, from, turnedLike);
}

void UiGeometry::AddRadial(std::vector<UiVertex>& out, const Rect& rect, const Rect& uv, const UiDrawItem& item) {
    const float sweep = 360.0f * std::clamp(item.fillAmount, 0.0f, 1.0f) * (item.fillClockwise ? -1.0f : 1.0f);
    // At least one slice, and none wider than 5°: a fill of 0.2 sweeps 72° and gets 15 slices of
    // 4.8°.
    const int slices = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 360.0f * kRadialSegments)));
    const size_t from = out.size();
    auto at = [&](const Vector2& unit) {
        const float fx = (unit.x + 1.0f) * 0.5f, fy = (unit.y + 1.0f) * 0.5f;
        return Vertex(rect.x + fx * rect.width, rect.y + fy * rect.height, uv.x + fx * uv.width, uv.y + fy * uv.height,
                      item.color);
    };
    const UiVertex centre = at(Vector2::zero);
    const float start = StartAngle(item.fillOrigin);
    // Slice ends, plus the square's corners that fall inside the sweep, so it keeps the rect's edges.
    std::vector<float> angles;
    for (int i = 0; i <= slices; ++i) angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(slices));
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (float corner = kFirstCorner; corner < kLastAngle; corner += kQuarterTurn)
        if (corner > lo && corner < hi) angles.push_back(corner);
    // Corners were appended after the slice ends, so sorting is what makes neighbouring angles
    // adjacent. A fill of 0.2 clockwise from the top covers 90° down to 18°, and the corner at 45°
    // falls between two slice ends; without it that triangle would cut the corner off.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        out.insert(out.end(), {centre, at(SquareEdge(angles[i])), at(SquareEdge(angles[i + 1]))});
    Turn(out, from, item);
}

void UiGeometry::SetShape(std::vector<UiVertex>& verts, const UiDrawItem& item, float cornerRadius) {
    Rect rect = item.rect;
    if (item.preserveAspect && item.texture && item.kind != UiDrawKind::RawImage)
        rect = FitAspect(rect, static_cast<float>(item.texture->width()), static_cast<float>(item.texture->height()));
    // The opposite of the angle Turn uses, so turned vertices come back to the upright rect.
    const float a = -item.rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    for (UiVertex& v : verts) {
        // Turned back about the pivot into the rect's own frame.
        const float x = v.x - item.pivot.x, y = v.y - item.pivot.y;
        const float ux = item.rotation == 0.0f ? v.x : item.pivot.x + x * c - y * s;
        const float uy = item.rotation == 0.0f ? v.y : item.pivot.y + x * s + y * c;
        // Measured from the centre of the whole rect, not of the filled part. A bar 100 wide, half
        // filled from the left, gets shapeX -50 and 0 with halfWidth 50, so the cut lies inside
        // the shape and does not count as its edge.
        v.shapeX = ux - (rect.x + hw);
        v.shapeY = uy - (rect.y + hh);
        v.halfWidth = hw;
        v.halfHeight = hh;
        v.cornerRadius = radius;
    }
}

float UiGeometry::PanelCornerRadius(const UiDrawItem& item, float canvasScale, float screenWidth, float screenHeight) {
    if (item.kind != UiDrawKind::Image || item.texture) return 0.0f;
    if (item.imageType == ImageType::Filled && item.fillMethod == FillMethod::Radial360) return 0.0f;
    if (item.rect.width >= screenWidth - 1.0f || item.rect.height >= screenHeight - 1.0f) return 0.0f;
    // At scale 2 the radius would be 12 pixels, but a 90x30 panel is held to a third of its
    // shorter side, 10.
    return std::min(kPanelCornerRadius * canvasScale, std::min(item.rect.width, item.rect.height) / 3.0f);
}

std::vector<UiVertex> UiGeometry::ImageTriangles(const UiDrawItem& item) {
    std::vector<UiVertex> out;
    Rect rect = item.rect;
    Rect uv = item.kind == UiDrawKind::RawImage ? item.uvRect : Rect(0.0f, 0.0f, 1.0f, 1.0f);
    if (item.preserveAspect && item.texture) rect = FitAspect(rect, static_cast<float>(item.texture->width()),
                                                            static_cast<float>(item.texture->height()));
    if (item.kind == UiDrawKind::RawImage || item.imageType == ImageType::Simple) {
        AddQuad(out, rect, uv, item.color, item);
        return out;
    }
    const float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return out;
    if (item.fillMethod == FillMethod::Radial360) {
        AddRadial(out, rect, uv, item);
        return out;
    }
    if (item.fillMethod == FillMethod::Horizontal) {
        const bool fromRight = item.fillOrigin == FillOrigin::Right;
        // Rect and uv are cut by the same share, so the picture is uncovered rather than squeezed:
        // a quarter of a 200 wide rect from the right shows x 150 to 200 with u 0.75 to 1.
        const float w = rect.width * f, uw = uv.width * f;
        rect = Rect(fromRight ? rect.xMax() - w : rect.x, rect.y, w, rect.height);
        uv = Rect(fromRight ? uv.xMax() - uw : uv.x, uv.y, uw, uv.height);
    } else {
        const bool fromTop = item.fillOrigin == FillOrigin::Top;
        const float h = rect.height * f, uh = uv.height * f;
        rect = Rect(rect.x, fromTop ? rect.yMax() - h : rect.y, rect.width, h);
        uv = Rect(uv.x, fromTop ? uv.yMax() - uh : uv.y, uv.width, uh);
    }
    AddQuad(out, rect, uv, item.color, item);
    return out;
}

}  // namespace smk
