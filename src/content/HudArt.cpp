/*
 * Paints the HUD's pictures into textures one pixel at a time. Most shapes are measured from the
 * pixel's centre as a distance in pixels to their border, and a coverage of 0.5 less that
 * distance, clamped to 0..1, gives edges one pixel of softness. WithCover puts the coverage into
 * the alpha and Over blends the layers. Pedal and Wheel start from a finished Panel or Ring and
 * blend over the pixels they read back. Row 0 is the top, so y grows downwards throughout.
 */
#include "content/HudArt.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/resources/Texture.h"

namespace smk::HudArt {

namespace {
// The dial runs from kZeroMark to 135 degrees, leaving a gap of 90 degrees at the bottom.
constexpr float kSweep = 270.0f;
constexpr float kZeroMark = -135.0f;  // degrees clockwise from the top

// Distance from a point to a rounded box of half size (hx, hy) and corner radius r; < 0 inside.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // Measures against the box shrunk by r, then takes r off again, which rounds the corners. Half
    // sizes 50 and 20 with r = 10 give qx = -40 and qy = -10 at the centre, so the result is -10 -
    // 10 = -20, the depth to the nearest side.
    const float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // Clamping t keeps the nearest point between the two ends. A segment of no length would divide
    // by zero, so it counts as the point a.
    const float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// A point at clock angle `deg` (clockwise from the top) and radius r about the centre c; y down.
void Clock(float c, float r, float deg, float& x, float& y) {
    // Sine goes with x and cosine is subtracted from y because y points down: 0 degrees gives (c,
    // c - r) and 90 gives (c + r, c).
    const float rad = deg * Mathf::Deg2Rad;
    x = c + std::sin(rad) * r;
    y = c - std::cos(rad) * r;
}

// Blends colours whose channels are not premultiplied by alpha, hence the division by the
// resulting alpha. Where both layers are clear that alpha is 0, and the early return avoids
// dividing by it. White at alpha 0.5 over opaque black gives opaque mid grey.
Color Over(const Color& under, const Color& over) {
    const float a = over.a + under.a * (1 - over.a);
    if (a <= 0) return Color::clear;
    auto mix = [&](float u, float o) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
    return Color(mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), a);
}

// Scales only the alpha and clamps the cover itself, so callers can pass raw distances below 0 or
// above 1.
Color WithCover(Color c, float cover) {
    c.a *= Mathf::Clamp01(cover);
    return c;
}
}  // namespace

std::shared_ptr<Texture> Panel(const std::string& name, int w, int h, float radius, const Color& fill, const Color& edge,
                               float edgeWidth) {
    auto t = std::make_shared<Texture>(name, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = RoundedBoxDistance(x + 0.5f - w / 2.0f, y + 0.5f - h / 2.0f, w / 2.0f, h / 2.0f, radius);
            Color c = WithCover(fill, 0.5f - d);
            // The smaller of two covers keeps the line between the outer border and one
            // `edgeWidth` further in. With a width of 3, d = -1.5 is fully covered, d = -3 is half
            // covered and d = -5 not at all.
            if (edgeWidth > 0) c = Over(c, WithCover(edge, std::min(0.5f - d, d + edgeWidth + 0.5f)));
            t->SetPixel(x, y, c);
        }
    return t;
}

std::shared_ptr<Texture> Pedal(const std::string& name, int w, int h) {
    auto t = Panel(name, w, h, w * 0.18f, Color(0.82f, 0.84f, 0.88f, 0.92f), Color(1, 1, 1, 1), 3.0f);
    const int ribs = 6;
    for (int i = 0; i < ribs; ++i) {
        // Spreads the rib centres evenly from 20% to 80% of the height: for h = 100 they lie at
        // 20, 32, 44, 56, 68 and 80.
        const float cy = h * (0.2f + 0.6f * static_cast<float>(i) / (ribs - 1));
        for (int y = 0; y < h; ++y)
            for (int x = static_cast<int>(w * 0.2f); x < static_cast<int>(w * 0.8f); ++x) {
                const float d = std::fabs(y + 0.5f - cy) - h * 0.018f;
                // Coverage is already 0 beyond half a pixel, so this only saves pointless
                // blending.
                if (d > 1) continue;
                t->SetPixel(x, y, Over(t->GetPixel(x, y), WithCover(Color(0.35f, 0.37f, 0.42f, 1), 0.5f - d)));
            }
    }
    return t;
}

std::shared_ptr<Texture> Arrow(const std::string& name, int size) {
    auto t = std::make_shared<Texture>(name, size, size);
    const float s = static_cast<float>(size);
    // a is the tip, b the right end of the tail and c the left one.
    const float ax = s * 0.5f, ay = s * 0.12f, bx = s * 0.86f, by = s * 0.84f, cx = s * 0.14f, cy = s * 0.84f;
    const float nx = s * 0.5f, ny = s * 0.64f;  // the notch of the tail
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The sign of the cross product tells on which side of a line the pixel lies. With y
            // down and corners taken clockwise on screen, all three values are >= 0 inside a
            // triangle.
            auto side = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0); };
            // The notch makes the outline concave, where one test against all sides would fail, so
            // it is split into two triangles along the line from tip to notch.
            const bool inTri = side(ax, ay, bx, by) >= 0 && side(bx, by, nx, ny) >= 0 && side(nx, ny, ax, ay) >= 0;
            const bool inTri2 = side(ax, ay, nx, ny) >= 0 && side(nx, ny, cx, cy) >= 0 && side(cx, cy, ax, ay) >= 0;
            const bool inside = inTri || inTri2;
            // Only the four outer sides count. Including the shared line from tip to notch would
            // draw the dark outline through the middle of the arrow.
            const float edge = std::min({SegmentDistance(px, py, ax, ay, bx, by), SegmentDistance(px, py, bx, by, nx, ny),
                                         SegmentDistance(px, py, nx, ny, cx, cy), SegmentDistance(px, py, cx, cy, ax, ay)});
            const float cover = inside ? std::min(1.0f, edge + 0.5f) : std::max(0.0f, 0.5f - edge);
            // A dark outline keeps the arrow readable on any part of the map.
            Color c = edge < s * 0.05f ? Color(0.05f, 0.05f, 0.08f, 1) : Color::white;
            t->SetPixel(x, y, WithCover(c, inside ? 1.0f : cover));
        }
    return t;
}

std::shared_ptr<Texture> DialFace(const std::string& name, int size, float stepDegrees, int majors) {
    auto t = std::make_shared<Texture>(name, size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Runs from 0.6 at the top to 0.35 at the bottom, so the glass is lighter above.
            const float glass = 0.35f + 0.25f * (1.0f - (y + 0.5f) / size);
            Color px = WithCover(Color(0.04f * glass * 4, 0.045f * glass * 4, 0.06f * glass * 4, 0.86f), c - r);
            // The rim is the band within 3.5% of the size from the outer edge, about 9 pixels at
            // 256.
            px = Over(px, WithCover(Color(0.75f, 0.8f, 0.9f, 1), std::min(c - r, r - (c - size * 0.035f))));
            t->SetPixel(x, y, px);
        }
    // Steps by half of stepDegrees, so even steps are long marks and odd ones short. With 27
    // degrees and 10 majors, step 20 lands exactly on the end at 135.
    for (int i = 0; i <= majors * 2; ++i) {
        const bool major = i % 2 == 0;
        float x0, y0, x1, y1;
        const float deg = kZeroMark + stepDegrees * 0.5f * static_cast<float>(i);
        // Marks past the sweep are dropped; the small tolerance keeps the last one when rounding
        // puts it just over 135 degrees.
        if (deg > kZeroMark + kSweep + 0.01f) break;
        Clock(c, c * 0.9f, deg, x0, y0);
        Clock(c, c * (major ? 0.74f : 0.81f), deg, x1, y1);
        const float half = major ? size * 0.012f : size * 0.006f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = SegmentDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1) - half;
                if (d < 1) t->SetPixel(x, y, Over(t->GetPixel(x, y), WithCover(Color::white, 0.5f - d)));
            }
    }
    return t;
}

std::shared_ptr<Texture> Needle(const std::string& name, int size) {
    auto t = std::make_shared<Texture>(name, size, size);
    const float c = size / 2.0f;
    float tx, ty, bx, by;
    Clock(c, c * 0.8f, kZeroMark, tx, ty);
    // A short tail on the far side of the centre, a fifth as long as the pointing part.
    Clock(c, c * 0.16f, kZeroMark + 180.0f, bx, by);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float along = SegmentDistance(px, py, bx, by, tx, ty);
            // Tapered: wider at the hub than at the tip.
            const float toTip = std::sqrt((px - tx) * (px - tx) + (py - ty) * (py - ty)) / (c * 0.96f);
            // toTip is 0 at the tip and 1 at the tail's end, as 0.8 + 0.16 = 0.96 of the radius
            // lies between them. At size 256 the half width grows from about 1.5 to 5 pixels.
            const float half = size * (0.006f + 0.014f * Mathf::Clamp01(toTip));
            Color col = WithCover(Color::white, half - along + 0.5f);
            const float hub = std::sqrt((px - c) * (px - c) + (py - c) * (py - c));
            // The hub goes on after the needle so that it covers the needle where it crosses the
            // centre.
            col = Over(col, WithCover(Color(0.15f, 0.15f, 0.18f, 1), size * 0.05f - hub + 0.5f));
            t->SetPixel(x, y, col);
        }
    return t;
}

std::shared_ptr<Texture> Ring(const std::string& name, int size, float inner, float outer) {
    auto t = std::make_shared<Texture>(name, size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c));
            // The distance to the nearer border is positive inside the ring. At size 100 with 0.78
            // and 0.98 the borders lie at 39 and 49 pixels, so r = 44 is solid and r = 39 half
            // covered.
            t->SetPixel(x, y, WithCover(Color::white, std::min(c * outer - r, r - c * inner) + 0.5f));
        }
    return t;
}

std::shared_ptr<Texture> Wheel(const std::string& name, int size) {
    auto t = Ring(name, size, 0.78f, 0.98f);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Starts with the hub's distance and takes the minimum with each spoke, which joins
            // them into one shape without seams where they overlap.
            float d = std::sqrt((px - c) * (px - c) + (py - c) * (py - c)) - c * 0.2f;
            for (float deg : {-90.0f, 90.0f, 180.0f}) {
                float ex, ey;
                // Spokes point left, right and down and end at 0.85 of the radius, inside the
                // rim's 0.78 to 0.98, so no gap shows between them.
                Clock(c, c * 0.85f, deg, ex, ey);
                d = std::min(d, SegmentDistance(px, py, c, c, ex, ey) - size * 0.04f);
            }
            t->SetPixel(x, y, Over(t->GetPixel(x, y), WithCover(Color(0.85f, 0.87f, 0.9f, 1), 0.5f - d)));
        }
    Color mark(1.0f, 0.42f, 0.1f, 1);  // the top mark shows how far the wheel is turned
    // Covers the top tenth of the rows and 6% of the width. The alpha test paints only where the
    // rim already is, keeping the mark off the clear pixels above it.
    for (int y = 0; y < size / 10; ++y)
        for (int x = static_cast<int>(c - size * 0.03f); x < static_cast<int>(c + size * 0.03f); ++x)
            if (t->GetPixel(x, y).a > 0.2f) t->SetPixel(x, y, mark);
    return t;
}

}  // namespace smk::HudArt
