/*
 * Fixes how floating-point values become integers or single-precision floats. Ties go to the even
 * neighbour, truncation drops the fraction toward zero, out-of-range values saturate at the
 * integer limits, and NaN becomes 0. ToSingle differs in that it overflows to infinity and keeps
 * NaN. The tests are independent, and the tables put their rows right at the points where these
 * rules switch.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Rounding.h"

namespace smk {
namespace {

struct HalfEvenCase {
    double input;
    double expected;
};

TEST(MathRounding, RoundHalfEvenSendsTiesToTheEvenNeighbour) {
    // The last row is 2^52 + 1, where doubles have no room for a fraction. Rounding by adding 0.5
    // and taking the floor would turn this odd number into the next even one.
    const HalfEvenCase cases[] = {
        {0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {3.5, 4.0},   {-0.5, -0.0}, {-1.5, -2.0},
        {-2.5, -2.0}, {-3.5, -4.0}, {0.49, 0.0},  {0.51, 1.0},  {2.4, 2.0},   {2.6, 3.0},
        {-2.6, -3.0}, {7.0, 7.0},   {1e16, 1e16}, {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases) {
        const double got = RoundHalfEven(c.input);
        EXPECT_EQ(got, c.expected) << "input " << c.input;
        // -0.0 and 0.0 compare equal, so the check above cannot see that -0.5 must give negative
        // zero.
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << "sign of zero for input " << c.input;
    }
}

TEST(MathRounding, RoundHalfEvenKeepsNonFiniteValues) {
    // NaN is not equal to itself, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(RoundHalfEven(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

struct IntCase {
    float input;
    int rounded;
    int truncated;
};

// In C++ converting an out-of-range float or a NaN to int is undefined, so these functions have to
// handle such input before the cast. INT_MAX has no exact float: it becomes 2147483648, which is
// already too large, so a bound check against it must exclude equality.
TEST(MathRounding, IntegerConversionsRoundTruncateAndSaturate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const IntCase cases[] = {
        {0.5f, 0, 0},
        {1.5f, 2, 1},
        {2.5f, 2, 2},
        {-2.5f, -2, -2},
        {3.5f, 4, 3},
        {-1.7f, -2, -1},
        {1.7f, 2, 1},
        {-0.5f, 0, 0},
        {1e20f, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN},
        {inf, INT_MAX, INT_MAX},
        {-inf, INT_MIN, INT_MIN},
        {nan, 0, 0},
        {2147483520.0f, 2147483520, 2147483520},  // the largest float below 2^31 still fits
        {2147483648.0f, INT_MAX, INT_MAX},
        {-2147483648.0f, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToIntHalfEven(c.input), c.rounded) << "round " << c.input;
        EXPECT_EQ(TruncateToInt(c.input), c.truncated) << "truncate " << c.input;
        EXPECT_EQ(TruncateToInt(static_cast<double>(c.input)), c.truncated) << "truncate double " << c.input;
    }
}

TEST(MathRounding, WideConversionsSaturate) {
    EXPECT_EQ(RoundToInt64HalfEven(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(RoundToInt64HalfEven(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(RoundToInt64HalfEven(std::nan("")), 0);
    // -2^63 is exactly the smallest 64-bit value, so it converts without being clamped.
    EXPECT_EQ(RoundToInt64HalfEven(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    // The tie goes down to the even 4000000000, a value too big for a 32-bit int, so a detour
    // through int would show.
    EXPECT_EQ(RoundToInt64HalfEven(4000000000.5), 4000000000LL);
    EXPECT_EQ(TruncateToInt64(-7.9), -7);
    EXPECT_EQ(ClampToInt(std::int64_t{1} << 40), INT_MAX);
    EXPECT_EQ(ClampToInt(-(std::int64_t{1} << 40)), INT_MIN);
    EXPECT_EQ(ClampToInt(-12345), -12345);
}

TEST(MathRounding, PriceRuleIsSinglePrecisionHalfEven) {
    struct PriceCase {
        int listPrice;
        int salePrice;
    };
    // A fifth of each list price; none of these products lands near a tie in single precision.
    const PriceCase cases[] = {{12345, 2469}, {1000, 200}, {2999, 600}, {7, 1}, {8, 2}, {0, 0}};
    for (const auto& c : cases) {
        // The price becomes a float before the multiplication, so the product is computed in
        // single precision: 2999 gives about 599.8 and rounds to 600, 7 gives about 1.4 and rounds
        // to 1.
        const float listPrice = static_cast<float>(c.listPrice);
        EXPECT_EQ(RoundToIntHalfEven(0.2f * listPrice), c.salePrice) << "list price " << c.listPrice;
    }
}

TEST(MathRounding, ToSingleRoundsToNearestFloat) {
    // 1 + 2^-24 is exactly halfway between 1 and the next float; ties go to the even significand (1).
    EXPECT_EQ(ToSingle(1.0 + std::ldexp(1.0, -24)), 1.0f);
    // Just past halfway rounds up.
    EXPECT_EQ(ToSingle(1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -40)), std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(ToSingle(0.1), 0.1f);
    EXPECT_EQ(ToSingle(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::infinity());
    // Past FLT_MAX but below the halfway point to 2^128 still rounds to FLT_MAX.
    const double pastMax = static_cast<double>(std::numeric_limits<float>::max()) * (1.0 + 1e-9);
    EXPECT_EQ(ToSingle(pastMax), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
}

}  // namespace
}  // namespace smk
