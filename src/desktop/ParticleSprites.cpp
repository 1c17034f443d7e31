/*
 * Computes the puff and spark pictures texel by texel. Paint walks a square, hands each texel's
 * position to a shape function, and packs the returned shade into red, green and blue and the
 * alpha into the fourth byte. Smoke shapes its puff with two layers of noise from a fixed seed,
 * while Spark is built from plain formulas of radius and angle.
 */
#include "desktop/ParticleSprites.h"

#include <algorithm>
#include <cmath>

#include "desktop/ValueNoise.h"

namespace smk::particle_sprites {

namespace {
constexpr uint32_t kSeed = 0x5A0C3u;
constexpr int kLumpCells = 5;

float Noise(float u, float v, int cells, int octave) {
    return value_noise::Sample(u, v, cells, octave, kSeed, false);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

template <typename F>
std::vector<uint8_t> Paint(int size, F texel) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    // With size 64 the centres run from 0.5 / 64 * 2 - 1 = -0.984 to 0.984, so the picture is
    // symmetric about 0.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // -1..1 over the picture, measured at the texel's centre.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float shade = 1.0f, alpha = 0.0f;
            texel(u, v, shade, alpha);
            uint8_t* p = &out[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = Byte(shade);
            p[3] = Byte(alpha);
        }
    return out;
}
}  // namespace

std::vector<uint8_t> Smoke(int size) {
    return Paint(size, [](float u, float v, float& shade, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float lumps = Noise(u * 0.5f + 0.5f, v * 0.5f + 0.5f, kLumpCells, 0) * 0.6f +
                            Noise(u * 0.5f + 0.5f, v * 0.5f + 0.5f, kLumpCells * 2, 1) * 0.4f;
        // The edge wanders with the lumps, so puffs do not read as discs.
        const float edge = 0.72f + 0.22f * (lumps - 0.5f) * 2.0f;
        // The fall-off begins at 35% of the edge radius and ends at the edge: lumps of 0.5 put the
        // edge at 0.72, so it runs from r = 0.252 to 0.72.
        const float body = 1.0f - value_noise::SmoothStep(std::clamp((r - edge * 0.35f) / (edge * 0.65f), 0.0f, 1.0f));
        alpha = body * (0.75f + 0.25f * lumps);
        shade = 0.86f + 0.14f * lumps;
    });
}

std::vector<uint8_t> Spark(int size) {
    return Paint(size, [](float u, float v, float& shade, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float glow = std::exp(-r * r * 6.0f);
        // Four thin rays along the axes, thinning toward their tips.
        const float angle = std::atan2(v, u);
        // The cosine is 1 or -1 along the axes and 0 on the diagonals, and the high power narrows
        // it: 10 degrees off an axis leaves about 0.23. In the corners r exceeds 1, where max
        // keeps pow from a negative base.
        const float rays = std::pow(std::fabs(std::cos(angle * 2.0f)), 24.0f) * std::pow(std::max(0.0f, 1.0f - r), 1.5f);
        const float core = std::exp(-r * r * 60.0f);
        // The glow never quite reaches zero by itself, so the rim fades it out before the
        // picture's border.
        const float rim = 1.0f - value_noise::SmoothStep(std::clamp((r - 0.75f) / 0.25f, 0.0f, 1.0f));
        alpha = std::clamp(glow * 0.6f + rays + core, 0.0f, 1.0f) * rim;
        shade = 1.0f;
    });
}

}  // namespace smk::particle_sprites
