/*
 * Converts colours between float channels, bytes and hue, saturation and value. The two hue
 * conversions share a wheel of six sectors: one finds the sector from the largest channel, the
 * other rebuilds the channels from the sector and the position within it. Out-of-range input is
 * clamped or wrapped where a step needs it.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Rounding.h"

namespace smk {

namespace {

constexpr float kByteMax = 255.0f;
// The colour wheel in sixths: red, yellow, green, cyan, blue, magenta.
constexpr float kHueSectors = 6.0f;
constexpr float kGreenSector = 2.0f;
constexpr float kBlueSector = 4.0f;

// Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to the even 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(RoundToIntHalfEven(Mathf::Clamp01(channel) * kByteMax));
}

}  // namespace

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color Color::FromColor32(const Color32& c) {
    return {static_cast<float>(c.r) / kByteMax, static_cast<float>(c.g) / kByteMax, static_cast<float>(c.b) / kByteMax,
            static_cast<float>(c.a) / kByteMax};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys leave here, before the divisions by delta.
    if (!(delta > 0.0f)) {
        h = 0.0f;
        return;
    }
    float sector = 0.0f;
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = kGreenSector + (rgb.b - rgb.r) / delta;
    } else {
        // For (0.2, 0.4, 0.6) delta is 0.4 and the sector 4 - 0.5 = 3.5, so the hue is about
        // 0.583.
        sector = kBlueSector + (rgb.r - rgb.g) / delta;
    }
    h = sector / kHueSectors;
    if (h < 0.0f) h += 1.0f;
    // A tiny negative hue plus 1 can round to exactly 1, which is red again.
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    s = Mathf::Clamp01(s);
    // Keeps the fractional part, so -0.25 becomes 0.75.
    h -= std::floor(h);
    Color out{v, v, v, 1.0f};
    if (s > 0.0f) {
        const float scaled = h * kHueSectors;
        const float sectorStart = std::floor(scaled);
        const float f = scaled - sectorStart;
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // Hue 0.583, saturation 2/3 and value 0.6 give sector 3 with f 0.5, p 0.2 and q 0.4, hence
        // (0.2, 0.4, 0.6). The remainder sends a hue rounded up to 1 back to sector 0.
        switch (static_cast<int>(sectorStart) % static_cast<int>(kHueSectors)) {
            case 0: out = {v, t, p}; break;
            case 1: out = {q, v, p}; break;
            case 2: out = {p, v, t}; break;
            case 3: out = {p, q, v}; break;
            case 4: out = {t, p, v}; break;
            default: out = {v, p, q}; break;
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

}  // namespace smk
