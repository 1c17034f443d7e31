/*
 * Paints six emoji pixel by pixel and registers a template for each that stands its picture in the
 * world for a limited time. Shapes are described in coordinates from -1 to 1; helpers turn a
 * signed distance, negative inside, into coverage from 0 to 1, and Face lays rim, skin and
 * features over each other by that coverage. A new emoji needs both an entry in Names() and a
 * branch in Picture(), or its template gets a null picture.
 */
#include "content/EmojiArt.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "hud/WorldLabel.h"

namespace smk::EmojiArt {

namespace {
constexpr int kSize = 128;
constexpr Color kYellow{1.f, 0.82f, 0.2f, 1.f};
constexpr Color kInk{0.25f, 0.13f, 0.05f, 1.f};
constexpr Color kRed{0.92f, 0.16f, 0.2f, 1.f};

struct Canvas {
    std::shared_ptr<Texture> t;
    // Calls `paint(u, v)` for every pixel, u and v from -1 to 1 (u right, v up); it returns the colour.
    template <class F>
    void Each(F paint) const {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples the middle of the pixel, so the range is symmetric: x = 0 gives about
                // -0.992 and x = 127 gives 0.992.
                const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.f - 1.f;
                // Row 0 is the picture's top.
                const float v = 1.f - (static_cast<float>(y) + 0.5f) / kSize * 2.f;
                t->SetPixel(x, y, paint(u, v));
            }
    }
};

float Len(float x, float y) { return std::sqrt(x * x + y * y); }
// A soft edge: 1 inside, 0 outside, over about a pixel.
float Inside(float distance) { return std::clamp(0.5f - distance * kSize * 0.5f, 0.f, 1.f); }
// The alpha of `top` is ignored; `a` alone says how much of it covers what is below.
Color Over(const Color& under, const Color& top, float a) { return Color::Lerp(under, Color(top.r, top.g, top.b, 1.f), a); }

// A face: the disc, then its eyes and mouth from `features` (returns ink coverage 0..1).
template <class F>
std::shared_ptr<Texture> Face(const std::string& name, const Color& skin, F features) {
    Canvas c{std::make_shared<Texture>(name, kSize, kSize)};
    c.Each([&](float u, float v) {
        const float r = Len(u, v);
        Color px = Over(Color(0, 0, 0, 0), kInk, Inside(r - 0.94f));
        // The skin disc is 0.08 smaller than the ink disc, which leaves a dark rim about 5 pixels
        // wide.
        px = Over(px, skin, Inside(r - 0.86f));
        px = Over(px, kInk, features(u, v));
        // Alpha comes from the outer disc alone, so a feature that reaches past the face cannot
        // show outside it.
        px.a = Inside(r - 0.94f);
        return px;
    });
    return c.t;
}

// Two ellipses at u = -0.32 and 0.32, each 0.1 in half width. `h` stretches only the height: the
// half height is h / 7, so 0.9 gives about 0.13 and 1.3 about 0.19 for wide eyes.
float Eyes(float u, float v, float h) {
    return std::max(Inside(Len((u + 0.32f) / 0.7f, (v - 0.22f) / h) * 0.7f - 0.1f),
                    Inside(Len((u - 0.32f) / 0.7f, (v - 0.22f) / h) * 0.7f - 0.1f));
}
// Half of a circle's line, with `width` as half its thickness. The lower half makes a smile and
// the upper half a frown; the cut at `cy` is hard, only the line's sides are soft.
float Arc(float u, float v, float cy, float radius, float width, bool lower) {
    const float d = std::abs(Len(u, v - cy) - radius) - width;
    return (lower ? v < cy : v > cy) ? Inside(d) : 0.f;
}

std::shared_ptr<Texture> Heart(const std::string& name) {
    Canvas c{std::make_shared<Texture>(name, kSize, kSize)};
    c.Each([](float u, float v) {
        const float x = u * 1.15f, y = v * 1.15f + 0.15f;
        // The heart is where this curve is negative: at x = y = 0 it is -0.6 cubed, about -0.22.
        // The scale of 1.15 shrinks the shape to fit, and the 0.15 added to y moves it down.
        const float f = std::pow(x * x + y * y - 0.6f, 3.f) - x * x * y * y * y;
        Color px = kRed;
        px.a = f < 0.f ? 1.f : 0.f;
        return px;
    });
    return c.t;
}
}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names{"Smile", "Laugh", "Wow", "Angry", "Cool", "Heart"};
    return names;
}

std::shared_ptr<Texture> Picture(const std::string& name) {
    if (name == "Smile") return Face("EmojiSmile", kYellow, [](float u, float v) {
        return std::max(Eyes(u, v, 0.9f), Arc(u, v, 0.05f, 0.5f, 0.06f, true));
    });
    if (name == "Laugh") return Face("EmojiLaugh", kYellow, [](float u, float v) {
        const float mouth = (v < -0.05f && Len(u, v + 0.05f) < 0.55f) ? 1.f : 0.f;
        // Shifting u moves the arcs' centres to the two eye positions, and their upper halves read
        // as eyes closed by laughing.
        return std::max({Arc(u + 0.32f, v, 0.15f, 0.14f, 0.04f, false), Arc(u - 0.32f, v, 0.15f, 0.14f, 0.04f, false), mouth});
    });
    if (name == "Wow") return Face("EmojiWow", kYellow, [](float u, float v) {
        const float o = Inside(std::abs(Len(u / 0.8f, (v + 0.35f)) - 0.2f) - 0.05f);
        return std::max(Eyes(u, v, 1.3f), o);
    });
    if (name == "Angry") return Face("EmojiAngry", Color(1.f, 0.45f, 0.25f, 1.f), [](float u, float v) {
        const float brow = Inside(std::abs(v - 0.45f + 0.35f * std::abs(u) - 0.1f) - 0.04f) * (std::abs(u) > 0.12f && std::abs(u) < 0.6f);
        return std::max({Eyes(u, v, 0.9f), brow, Arc(u, v, -0.62f, 0.35f, 0.05f, false)});
    });
    if (name == "Cool") return Face("EmojiCool", kYellow, [](float u, float v) {
        const float glass = (std::abs(v - 0.2f) < 0.14f && std::abs(u) < 0.7f && std::abs(u) > 0.06f) ? 1.f : 0.f;
        const float bridge = (std::abs(v - 0.28f) < 0.04f && std::abs(u) < 0.75f) ? 1.f : 0.f;
        // The comparison multiplies as 0 or 1 and cuts the smile off left of u = -0.2, which makes
        // it lopsided.
        return std::max({glass, bridge, Arc(u, v, 0.0f, 0.48f, 0.05f, true) * (u > -0.2f)});
    });
    if (name == "Heart") return Heart("EmojiHeart");
    return nullptr;
}

void Register(Engine& engine) {
    Resources& res = Resources::Of(engine);
    for (const std::string& name : Names()) {
        // Painted once here and captured, so every emoji thrown shares the one texture.
        auto picture = Picture(name);
        res.RegisterTemplate("Emoji/" + name, [name, picture](Engine& e, GameObject* parent) {
            GameObject* g = e.CreateObject("Emoji " + name, parent);
            auto* label = g->AddComponent<WorldLabel>();
            label->sprite = picture;
            label->size = {kSizeMetres, kSizeMetres};
            // Removal is scheduled at creation, so whoever makes an emoji from the template has no
            // cleanup to do.
            e.Destroy(g, kLifetimeSeconds);
            return g;
        });
    }
}

}  // namespace smk::EmojiArt
