/*
 * Exercises Random with fixed seeds, so that statistical checks give the same result on each run.
 * Integer ranges are half-open while float ranges include both bounds, and the tests hold the two
 * to these different rules. DrawMixed turns a generator into a list of floats, which the seeding
 * and state tests use to compare whole sequences. Since a draw advances the generator, the order
 * and number of draws inside a test are part of what it checks.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/math/Random.h"

namespace smk {
namespace {

constexpr std::uint64_t kSeed = 20240611;
// Enough draws that even in the ten-value ranges a missing value points to a fault, not bad luck:
// an even draw misses a given value with chance 0.9 to the power 20000.
constexpr int kManyDraws = 20000;

struct IntRange {
    int a;
    int b;
};

TEST(MathRandom, IntegerRangeNeverDrawsTheUpperBound) {
    const IntRange ranges[] = {{0, 10}, {-3, 2}, {0, 2}, {100, 101}, {-50, -40}};
    Random random(kSeed);
    for (const auto& r : ranges) {
        std::set<int> seen;
        for (int i = 0; i < kManyDraws; ++i) {
            const int v = random.Range(r.a, r.b);
            ASSERT_GE(v, r.a);
            ASSERT_LT(v, r.b);
            seen.insert(v);
        }
        // Small ranges: every value in [a, b) shows up, the lower bound included.
        EXPECT_EQ(static_cast<int>(seen.size()), r.b - r.a) << r.a << ".." << r.b;
        EXPECT_EQ(*seen.begin(), r.a);
        EXPECT_EQ(*seen.rbegin(), r.b - 1);
    }
}

TEST(MathRandom, IntegerRangeCoversTheWholeIntSpan) {
    Random random(kSeed);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < kManyDraws; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int, so computing b - a in
        // int would overflow. Seeing both signs below shows that the draws are not stuck in one
        // half.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(MathRandom, EmptyOrInvertedIntegerRangeGivesTheLowerArgument) {
    Random random(kSeed);
    // The state is compared as well as the results, because a hidden draw here would shift the
    // values that later calls return.
    const RandomState before = random.State();
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    EXPECT_EQ(random.Range(-2, -9), -2);
    // Nothing was drawn for them.
    EXPECT_EQ(random.State(), before);
}

TEST(MathRandom, IntegerDrawsAreEvenlySpread) {
    // With a fixed seed this is a fixed check; each bucket sits well within 5% of its share.
    constexpr int kBuckets = 4;
    constexpr int kDraws = 40000;
    // This is 40000 / 4 / 20 = 500, so a bucket may hold from 9500 to 10500 draws.
    constexpr int kTolerance = kDraws / kBuckets / 20;
    Random random(kSeed);
    std::vector<int> counts(kBuckets, 0);
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(random.Range(0, kBuckets))];
    for (int c : counts) EXPECT_NEAR(c, kDraws / kBuckets, kTolerance);
}

TEST(MathRandom, UnitMappingReachesBothZeroAndOne) {
    EXPECT_EQ(Random::UnitFromStep(0), 0.0f);
    EXPECT_EQ(Random::UnitFromStep(Random::kUnitSteps), 1.0f);
    // The step below the top must not round up to 1, or the largest value would come up too often.
    EXPECT_LT(Random::UnitFromStep(Random::kUnitSteps - 1), 1.0f);
    EXPECT_GT(Random::UnitFromStep(1), 0.0f);
    // The step drawn for Value() spans the top step: Below(n) reaches n - 1 and never n.
    Random random(kSeed);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(random.Below(3));
    EXPECT_EQ(seen, (std::set<std::uint32_t>{0, 1, 2}));
}

TEST(MathRandom, FloatRangeReachesBothBoundsOfATinyRange) {
    // Two neighbouring floats: every draw is one of them, and both must come up.
    const float low = 1.0f;
    const float high = std::nextafter(low, 2.0f);
    Random random(kSeed);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        const float v = random.Range(low, high);
        // Exact comparison is right here, since no float lies between the two bounds.
        ASSERT_TRUE(v == low || v == high) << v;
        sawLow = sawLow || v == low;
        sawHigh = sawHigh || v == high;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

struct FloatRange {
    float a;
    float b;
};

TEST(MathRandom, FloatDrawsStayInsideTheirBounds) {
    // The rows include reversed bounds (10 to 2), an empty range (3 to 3), and one whose tiny
    // upper bound is lost to rounding when the width is computed.
    const FloatRange ranges[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {10.0f, 2.0f}, {-1e30f, 1e-30f}, {3.0f, 3.0f}};
    Random random(kSeed);
    for (const auto& r : ranges) {
        const float low = std::fmin(r.a, r.b);
        const float high = std::fmax(r.a, r.b);
        for (int i = 0; i < kManyDraws; ++i) {
            const float v = random.Range(r.a, r.b);
            ASSERT_GE(v, low);
            // Unlike the integer overload, the float one may return its upper bound, so this is
            // not a strict comparison.
            ASSERT_LE(v, high);
        }
    }
    for (int i = 0; i < kManyDraws; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// A mixed stream of every kind of draw, to compare two generators.
std::vector<float> DrawMixed(Random& random, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<float>(random.Range(-100, 100)));
        out.push_back(random.Range(-5.0f, 5.0f));
        out.push_back(random.Value());
        const Vector2 c = random.InsideUnitCircle();
        out.push_back(c.x);
        out.push_back(c.y);
        out.push_back(random.OnUnitSphere().z);
    }
    return out;
}

TEST(MathRandom, SameSeedGivesTheSameSequence) {
    Random first(kSeed);
    Random second(kSeed);
    EXPECT_EQ(DrawMixed(first, 500), DrawMixed(second, 500));
    Random reseeded(1);
    // Reseeding has to wipe out what seed 1 left behind, so the sequence must equal that of a
    // newly built generator.
    reseeded.Seed(kSeed);
    Random fresh(kSeed);
    EXPECT_EQ(DrawMixed(reseeded, 100), DrawMixed(fresh, 100));
    Random other(kSeed + 1);
    Random base(kSeed);
    EXPECT_NE(DrawMixed(other, 100), DrawMixed(base, 100));
}

TEST(MathRandom, RestoredStateReplaysTheSequence) {
    Random random(kSeed);
    // Moves the generator away from its freshly seeded state, so that a SetState which merely
    // reseeded would be caught.
    DrawMixed(random, 10);
    const RandomState saved = random.State();
    const std::vector<float> expected = DrawMixed(random, 200);
    random.SetState(saved);
    EXPECT_EQ(DrawMixed(random, 200), expected);
}

TEST(MathRandom, AllZeroStateDoesNotStick) {
    Random random(kSeed);
    random.SetState(RandomState{});
    // The empty state is replaced as it is stored, so reading it back gives something else. The
    // draws below then confirm that the output varies.
    EXPECT_NE(random.State(), RandomState{});
    std::set<std::uint32_t> outputs;
    for (int i = 0; i < 8; ++i) outputs.insert(random.NextUInt32());
    EXPECT_GT(outputs.size(), 1u);
}

TEST(MathRandom, PointsStayInOrOnTheUnitShapes) {
    Random random(kSeed);
    bool quadrants[4] = {false, false, false, false};
    for (int i = 0; i < kManyDraws; ++i) {
        const Vector2 c = random.InsideUnitCircle();
        ASSERT_LE(c.Magnitude(), 1.0f);
        // A negative x adds 1 and a negative y adds 2, so (-0.3, 0.4) marks entry 1. Zero counts
        // as positive.
        quadrants[(c.x < 0.0f ? 1 : 0) + (c.y < 0.0f ? 2 : 0)] = true;
        ASSERT_LE(random.InsideUnitSphere().Magnitude(), 1.0f);
        ASSERT_NEAR(random.OnUnitSphere().Magnitude(), 1.0f, 1e-6f);
    }
    for (bool q : quadrants) EXPECT_TRUE(q);
}

}  // namespace
}  // namespace smk
