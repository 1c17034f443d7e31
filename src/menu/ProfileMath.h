#pragma once
// The profile's arithmetic, apart from any scene: the level a number of level points gives, the
// coins a level-up pays, and the bounds a coin balance is kept within.
#include <cstdint>
#include <optional>

namespace smk::ProfileMath {

inline constexpr float kPointsPerLevel = 600.0f;
inline constexpr int kMinLevel = 1;
inline constexpr int kMaxLevel = 9999;
// Each newly reached level L pays this many coins times L.
inline constexpr std::int64_t kCoinsPerLevel = 100;
// A balance is kept between these (the upper one leaves a little room below the 32-bit limit).
inline constexpr std::int64_t kMaxCoins = 2'147'483'639;
inline constexpr std::int64_t kMinCoins = -200'000'000;

struct Level {
    int level = kMinLevel;
    float fill = 0.0f;  // progress inside the level, 0..1
};

// Level and bar from level points, in single precision: x = points / 600 + 1; the level is x
// truncated and kept within 1..9999, the fill x - level kept within 0..1. Points beyond every
// level (up to plus infinity) give the top level with a full bar; NaN gives level 1 with an empty
// one.
Level LevelFromPoints(float points);

// The coins for reaching `newLevels` levels up to `level`: the sum of 100 x (level - k) for
// k = 0 .. newLevels - 1. Worked out in 64 bits; a jump from level 1 to 9999 is about 5 billion,
// more than any balance may hold. Zero when newLevels is 0 or less; held to the 64-bit range.
std::int64_t LevelUpCoins(int level, int newLevels);

// The balance after adding `amount`, worked out exactly; nullopt when it would leave
// kMinCoins..kMaxCoins (the change is then dropped as a whole).
std::optional<int> ApplyCoinChange(int balance, std::int64_t amount);

// A count plus an increment, held to the int range instead of wrapping round.
int AddSaturating(int count, std::int64_t amount);

}  // namespace smk::ProfileMath
