#include "menu/ProfileMath.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Rounding.h"

namespace smk::ProfileMath {

Level LevelFromPoints(float points) {
    const float x = points / kPointsPerLevel + 1.0f;
    // TruncateToInt saturates, so huge and infinite point counts land on the top level rather
    // than wrapping round to the bottom one; NaN truncates to 0 and is raised to level 1.
    const int level = Mathf::Clamp(TruncateToInt(x), kMinLevel, kMaxLevel);
    float fill = x - static_cast<float>(level);
    if (std::isnan(fill)) fill = 0.0f;
    return Level{level, Mathf::Clamp01(fill)};
}

std::int64_t LevelUpCoins(int level, int newLevels) {
    if (newLevels <= 0) return 0;
    // newLevels terms from `level` down to level - newLevels + 1: their count times their mean.
    // The product is formed in 128 bits (it needs at most about 70), so that no stored level,
    // however odd, can overflow it.
    using Wide = __int128;
    const Wide top = level;
    const Wide bottom = top - newLevels + 1;
    const Wide sum = Wide{kCoinsPerLevel} * (top + bottom) * newLevels / 2;
    constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
    constexpr Wide kMin = std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(sum > kMax ? kMax : (sum < kMin ? kMin : sum));
}

std::optional<int> ApplyCoinChange(int balance, std::int64_t amount) {
    // Both bounds are far inside the 64-bit range, so a sum that would overflow it is out of
    // bounds anyway: check against the bounds before adding.
    const std::int64_t b = balance;
    if (amount > kMaxCoins - b || amount < kMinCoins - b) return std::nullopt;
    return static_cast<int>(b + amount);
}

int AddSaturating(int count, std::int64_t amount) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    const std::int64_t c = count;
    if (amount > kMax - c) return static_cast<int>(kMax);
    if (amount < kMin - c) return static_cast<int>(kMin);
    return static_cast<int>(c + amount);
}

}  // namespace smk::ProfileMath
