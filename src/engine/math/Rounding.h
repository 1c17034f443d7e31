#pragma once
// Rounding and narrowing the way the game's rules ask for it: prices and rewards round half to even
// in single precision, and a number that does not fit an int clamps instead of wrapping around.
// Every conversion to an integer here saturates: values above the range give INT_MAX (or INT64_MAX),
// values below give INT_MIN (or INT64_MIN), and NaN gives 0.
#include <cstdint>

namespace smk {

// Nearest whole number, ties to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0).
// Independent of the floating-point rounding mode. NaN and infinities come back unchanged; the sign
// of a zero result follows the input.
double RoundHalfEven(double value);

// Nearest int, ties to even, saturating. The price rule reads RoundToIntHalfEven(0.2f * listPrice).
int RoundToIntHalfEven(float value);
// Same for large amounts held in double.
std::int64_t RoundToInt64HalfEven(double value);

// Drops the fraction (toward zero), saturating: -1.7 -> -1, 1e20 -> INT_MAX, NaN -> 0.
int TruncateToInt(float value);
int TruncateToInt(double value);
std::int64_t TruncateToInt64(double value);

// Narrows a wide integer to int, clamping to INT_MIN / INT_MAX.
int ClampToInt(std::int64_t value);

// Rounds to the nearest single-precision value (ties to even). Magnitudes past the float range give
// +/- infinity exactly as the hardware would, without the undefined cast.
float ToSingle(double value);

}  // namespace smk
