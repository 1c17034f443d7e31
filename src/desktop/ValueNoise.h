#pragma once
// Smoothed value noise for the pictures the renderer paints itself (cloud cover, smoke puffs):
// a hashed value at each corner of a grid of `cells` x `cells` over 0..1, blended with a smooth
// step. A tiling grid wraps its corners, so the picture repeats without a seam.
#include <cmath>
#include <cstdint>

namespace smk::value_noise {

inline float Lattice(int x, int y, int octave, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(octave) * 2246822519u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

inline float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

inline float Sample(float u, float v, int cells, int octave, uint32_t seed, bool tiling) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = SmoothStep(x - static_cast<float>(x0)), fy = SmoothStep(y - static_cast<float>(y0));
    auto corner = [&](int cx, int cy) {
        if (tiling) {
            cx = ((cx % cells) + cells) % cells;
            cy = ((cy % cells) + cells) % cells;
        }
        return Lattice(cx, cy, octave, seed);
    };
    const float a = corner(x0, y0), b = corner(x0 + 1, y0);
    const float c = corner(x0, y0 + 1), d = corner(x0 + 1, y0 + 1);
    const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

}  // namespace smk::value_noise
