/*
 * Paints round badges, a white glyph inside a white rim on a filled disc, straight into a texture.
 * Badge takes several samples per pixel, in coordinates running from -1 to 1 with the centre at 0,
 * and asks Draws whether a point inside the rim belongs to the glyph. The glyph functions are
 * plain yes-or-no tests built from distances, angles and triangles, so smooth edges come entirely
 * from averaging the samples.
 */
#include "content/IconArt.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Texture.h"

namespace smk::icon_art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRimFrom = 0.86f;  // the white rim's inner edge, a share of the radius
constexpr int kSamples = 4;        // per side of a pixel, for smooth edges

// Distance from a point to a line segment: the point is projected onto the line and t is clamped
// to its ends, which gives strokes round tips. The two ends must differ, or the division is by
// zero.
float Segment(float u, float v, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(u - (ax + t * dx), v - (ay + t * dy));
}

// The point is inside when it lies on the same side of all three edges. Both signs are accepted,
// so the corners may be given in either direction.
bool InTriangle(float u, float v, const float (&p)[6]) {
    auto side = [&](int a, int b) {
        return (p[b] - p[a]) * (v - p[a + 1]) - (p[b + 1] - p[a + 1]) * (u - p[a]);
    };
    const float s0 = side(0, 2), s1 = side(2, 4), s2 = side(4, 0);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

bool Drift(float u, float v) {
    const float r = std::hypot(u, v), a = std::atan2(v, u);
    constexpr float kFrom = -kPi / 3.0f;  // where the arrow's head is; the arc runs anticlockwise from it
    constexpr float kTo = 7.0f * kPi / 6.0f;
    const bool onArc = r > 0.32f && r < 0.5f && (a >= kFrom && a <= kTo);
    const float cx = 0.41f * std::cos(kFrom), cy = 0.41f * std::sin(kFrom);
    // n points outwards and t clockwise. The head's base crosses the middle of the band, 0.41, and
    // its tip goes 0.26 along t, away from the arc.
    const float nx = std::cos(kFrom), ny = std::sin(kFrom), tx = std::sin(kFrom), ty = -std::cos(kFrom);
    const float head[6] = {cx + nx * 0.22f, cy + ny * 0.22f, cx - nx * 0.22f, cy - ny * 0.22f,
                           cx + tx * 0.26f, cy + ty * 0.26f};
    return onArc || InTriangle(u, v, head);
}

bool Speed(float u, float v) {
    constexpr float kWidth = 0.085f;
    return Segment(u, v, -0.42f, 0.3f, 0.42f, 0.3f) < kWidth || Segment(u, v, -0.2f, 0.0f, 0.5f, 0.0f) < kWidth ||
           Segment(u, v, -0.42f, -0.3f, 0.42f, -0.3f) < kWidth;
}

bool Air(float u, float v) {
    return Segment(u, v, -0.42f, -0.05f, 0.0f, 0.4f) < 0.1f || Segment(u, v, 0.0f, 0.4f, 0.42f, -0.05f) < 0.1f ||
           Segment(u, v, -0.45f, -0.45f, 0.45f, -0.45f) < 0.06f;
}

bool Bonus(float u, float v) {
    const float r = std::hypot(u, v);
    // Angle from the top point, folded into one of the five spikes.
    float a = std::atan2(u, v) / (2.0f * kPi) * 5.0f;
    // Five spikes are 72 degrees apart. At 36 degrees the value is 0.5, half a step from a whole
    // number, so a = 1 and the radius is 0.24; on a spike it is 0.56.
    a = std::fabs(a - std::round(a)) * 2.0f;  // 0 on a spike, 1 between two
    return r < 0.56f + (0.24f - 0.56f) * a;
}

bool Box(float u, float v) {
    const bool inBox = std::fabs(u) < 0.42f && std::fabs(v) < 0.38f;
    const bool ribbon = std::fabs(u) < 0.07f || std::fabs(v) < 0.07f;
    return inBox && !ribbon;
}

bool Grip(float u, float v) {
    const float r = std::hypot(u, v), a = std::atan2(v, u);
    // Repeats every 30 degrees, giving 12 blocks of 18 degrees with gaps of 12. Adding pi keeps
    // fmod's input from going negative.
    const bool tread = std::fmod(a + kPi, kPi / 6.0f) < kPi / 10.0f;  // notches round the rim
    return (r > 0.3f && r < 0.44f) || (r >= 0.44f && r < 0.54f && tread) || r < 0.12f;
}

bool Draws(Glyph g, float u, float v) {
    switch (g) {
        case Glyph::Drift: return Drift(u, v);
        case Glyph::Speed: return Speed(u, v);
        case Glyph::Air: return Air(u, v);
        case Glyph::Bonus: return Bonus(u, v);
        case Glyph::Box: return Box(u, v);
        case Glyph::Grip: return Grip(u, v);
    }
    return false;
}

}  // namespace

std::shared_ptr<Texture> Badge(const std::string& name, Glyph glyph, const Color& fill, int size) {
    auto t = std::make_shared<Texture>(name, size, size);
    const float step = 2.0f / static_cast<float>(size * kSamples);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Rows count up the picture, as the textures' rows do.
                    const float u = -1.0f + (static_cast<float>(x * kSamples + sx) + 0.5f) * step;
                    const float v = -1.0f + (static_cast<float>(y * kSamples + sy) + 0.5f) * step;
                    const float d = std::hypot(u, v);
                    if (d > 1.0f) continue;
                    const Color c = d > kRimFrom || Draws(glyph, u, v) ? Color::white : fill;
                    r += c.r, g += c.g, b += c.b, cover += 1.0f;
                }
            // No sample hit the disc, so there is nothing to divide by.
            if (cover == 0) {
                t->SetPixel(x, y, Color::clear);
                continue;
            }
            // Colour is averaged over the covered samples alone, while alpha is their share of all
            // 16. An edge pixel with 8 covered samples keeps its full colour at alpha 0.5 and gets
            // no dark fringe.
            t->SetPixel(x, y, Color(r / cover, g / cover, b / cover, cover / (kSamples * kSamples)));
        }
    return t;
}

}  // namespace smk::icon_art
