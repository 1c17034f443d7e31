// The profile's arithmetic: levels from points, level-up coins, the balance bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "menu/ProfileMath.h"

namespace smk {
namespace {

using namespace ProfileMath;

TEST(ProfileMath, LevelFromPoints) {
    struct Case {
        float points;
        int level;
        float fill;
        float tolerance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A level takes 600 points and counting starts at 1: 900 points are one full level and 300 of
    // the next 600, so level 2 with a fill of 0.5. Negative points count as none, and from
    // 6,000,000 on the level stays at kMaxLevel with a full bar.
    for (Case c : {Case{0.0f, 1, 0.0f, 0.0f}, Case{600.0f, 2, 0.0f, 0.0f}, Case{1200.0f, 3, 0.0f, 0.0f},
                   Case{599.99f, 1, 599.99f / 600.0f, 1e-4f}, Case{900.0f, 2, 0.5f, 1e-6f},
                   Case{6'000'000.0f, kMaxLevel, 1.0f, 0.0f}, Case{25'000'000.0f, kMaxLevel, 1.0f, 0.0f},
                   Case{inf, kMaxLevel, 1.0f, 0.0f}, Case{-600.0f, 1, 0.0f, 0.0f}, Case{-inf, 1, 0.0f, 0.0f}}) {
        const Level l = LevelFromPoints(c.points);
        EXPECT_EQ(l.level, c.level) << c.points;
        EXPECT_NEAR(l.fill, c.fill, c.tolerance) << c.points;
    }
    // Needs a strict check, because 599.99 / 600 is about 0.99998 and the tolerance of 1e-4 above
    // would also accept a full bar.
    const Level nearlyFull = LevelFromPoints(599.99f);
    EXPECT_LT(nearlyFull.fill, 1.0f);
    const Level nan = LevelFromPoints(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan.level, 1);
    EXPECT_EQ(nan.fill, 0.0f);
}

// The closed form must equal the sum the rules describe, term by term.
std::int64_t SumOfLevels(int level, int newLevels) {
    std::int64_t sum = 0;
    // Counts down from the level reached. When newLevels is larger than level the terms go through
    // zero and below: for level 2 and 5 new levels they are 2, 1, 0, -1 and -2, which add up to 0.
    for (int k = 0; k < newLevels; ++k) sum += static_cast<std::int64_t>(level - k) * kCoinsPerLevel;
    return sum;
}

TEST(ProfileMath, LevelUpCoinsIsTheSumOfEveryNewLevel) {
    struct Case {
        int level;
        int newLevels;
    };
    // 6553 and 6554 lie on either side of the 32-bit limit: at 100 coins per level the sums are
    // 2,147,418,100 and 2,148,073,500, and the limit is 2,147,483,647.
    for (Case c : {Case{1, 1}, Case{6, 2}, Case{3, 3}, Case{10, 1}, Case{6553, 6553}, Case{6554, 6554},
                   Case{kMaxLevel, kMaxLevel}, Case{kMaxLevel, 1}, Case{2, 5}})
        EXPECT_EQ(LevelUpCoins(c.level, c.newLevels), SumOfLevels(c.level, c.newLevels))
            << c.level << " " << c.newLevels;
    EXPECT_EQ(LevelUpCoins(6, 2), 1100);  // level 4 to level 6: 600 + 500
    EXPECT_EQ(LevelUpCoins(5, 0), 0);
    EXPECT_EQ(LevelUpCoins(5, -3), 0);
    // From a new profile to the top level the sum is beyond every 32-bit balance.
    EXPECT_GT(LevelUpCoins(kMaxLevel, kMaxLevel), std::int64_t{std::numeric_limits<int>::max()});
    // Even an absurd difference (a stored level far below zero) stays a defined number.
    const std::int64_t wild = LevelUpCoins(kMaxLevel, std::numeric_limits<int>::max());
    // The true sum, about -2.3e20, does not fit 64 bits, so the result stops at the lowest value.
    EXPECT_EQ(wild, std::numeric_limits<std::int64_t>::min());
}

TEST(ProfileMath, CoinBounds) {
    struct Case {
        int balance;
        std::int64_t amount;
        bool applied;
    };
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    // The new balance must lie from -200,000,000 to 2,147,483,639, both included: 2,147,483,000
    // takes 639 more but not 640. The last case shows that a balance already above the bound is
    // refused even for a change of 0.
    for (Case c : {Case{2'147'483'000, 639, true}, Case{2'147'483'000, 640, false}, Case{0, -200'000'000, true},
                   Case{0, -200'000'001, false}, Case{10'000, -10'000, true}, Case{-200'000'000, -1, false},
                   Case{-200'000'000, 1, true}, Case{0, big, false}, Case{0, -big - 1, false},
                   Case{std::numeric_limits<int>::max(), 0, false}}) {
        const auto r = ApplyCoinChange(c.balance, c.amount);
        EXPECT_EQ(r.has_value(), c.applied) << c.balance << " + " << c.amount;
        if (r) {
            EXPECT_EQ(*r, static_cast<std::int64_t>(c.balance) + c.amount);
        }
    }
}

TEST(ProfileMath, CountsSaturateInsteadOfWrapping) {
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ(AddSaturating(3, 4), 7);
    EXPECT_EQ(AddSaturating(3, -4), -1);
    EXPECT_EQ(AddSaturating(max - 1, 5), max);
    EXPECT_EQ(AddSaturating(min + 1, -5), min);
}

}  // namespace
}  // namespace smk
