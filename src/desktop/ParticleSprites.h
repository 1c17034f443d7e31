#pragma once
// The pictures particles are drawn with when their material brings none: a billowing puff for
// smoke and dust (lumpy, soft all round, a little darker in its folds) and a four-pointed spark
// with a glow for glowing effects and the menu's celebrations. Made from numbers once, RGBA,
// row 0 at the top, square.
#include <cstdint>
#include <vector>

namespace smk::particle_sprites {

inline constexpr int kSmokeSize = 64;
inline constexpr int kSparkSize = 64;

std::vector<uint8_t> Smoke(int size);
std::vector<uint8_t> Spark(int size);

}  // namespace smk::particle_sprites
