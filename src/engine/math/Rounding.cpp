/*
 * Turns floating-point and wide integer values into narrower types, testing the out-of-range cases
 * first because C++ leaves an oversized float-to-integer cast undefined. The half-even conversions
 * settle ties in RoundHalfEven and hand its whole result to a truncating function, which then only
 * has to clamp and cast. No function keeps any state.
 */
#include "engine/math/Rounding.h"

#include <cmath>
#include <limits>

namespace smk {

namespace {

constexpr double kHalf = 0.5;
// 2^63 and 2^31 are exact in double; anything at or past them does not fit the signed type.
constexpr double kInt64Limit = 9223372036854775808.0;
constexpr double kInt32Limit = 2147483648.0;
// Halfway between FLT_MAX and 2^128: from here a double rounds to infinity in single precision.
constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0;

}  // namespace

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    // Exact: below and value share the exponent range, so the fraction needs no rounding.
    const double fraction = value - below;
    double result = below;
    if (fraction > kHalf) {
        result = below + 1.0;
    } else if (fraction == kHalf) {
        // The remainder is zero for even numbers of either sign: 2.5 has below 2 and stays at 2,
        // while -1.5 has below -2 and gives -2.
        const bool belowIsEven = std::fmod(below, 2.0) == 0.0;
        result = belowIsEven ? below : below + 1.0;
    }
    // For -0.5 the sum above is -1 + 1 = +0, which copysign turns into -0.
    if (result == 0.0) result = std::copysign(0.0, value);
    return result;
}

std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kInt64Limit) return std::numeric_limits<std::int64_t>::max();
    // Strictly less, because -2^63 itself fits the type while +2^63 does not.
    if (value < -kInt64Limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kInt32Limit) return std::numeric_limits<int>::max();
    // The cast drops the fraction, so -2147483648.5 still fits; clamping starts at -2147483649.
    if (value <= -kInt32Limit - 1.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int TruncateToInt(float value) { return TruncateToInt(static_cast<double>(value)); }

int RoundToIntHalfEven(float value) { return TruncateToInt(RoundHalfEven(static_cast<double>(value))); }

std::int64_t RoundToInt64HalfEven(double value) { return TruncateToInt64(RoundHalfEven(value)); }

int ClampToInt(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float ToSingle(double value) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    const double magnitude = std::fabs(value);
    if (magnitude >= kFloatOverflow) {
        const float infinity = std::numeric_limits<float>::infinity();
        return value > 0.0 ? infinity : -infinity;
    }
    // Between FLT_MAX and the halfway point the nearest float is FLT_MAX itself, so it is returned
    // without a cast.
    if (magnitude > std::numeric_limits<float>::max()) {
        const float largest = std::numeric_limits<float>::max();
        return value > 0.0 ? largest : -largest;
    }
    return static_cast<float>(value);
}

}  // namespace smk
