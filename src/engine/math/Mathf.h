#pragma once
// The scalar helpers every gameplay script leans on: clamping, blending, angles in degrees, damped
// follow. All angles are in degrees unless the name says radians.
#include <cmath>
#include <limits>

#include "engine/math/Rounding.h"
#include "engine/math/Vector3.h"

namespace smk::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal); Approximately uses a multiple of it near zero.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float v) { return std::fabs(v); }
// Saturates at INT_MAX for INT_MIN, whose negation does not fit.
inline int Abs(int v) { return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (v < 0 ? -v : v); }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float v) { return std::asin(v); }
inline float Acos(float v) { return std::acos(v); }
inline float Atan(float v) { return std::atan(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
// Ties go to the even neighbour, like every other rounding in the game.
inline float Round(float v) { return static_cast<float>(RoundHalfEven(static_cast<double>(v))); }
// The *ToInt forms saturate (out of range clamps, NaN gives 0).
inline int FloorToInt(float v) { return TruncateToInt(static_cast<double>(std::floor(v))); }
inline int CeilToInt(float v) { return TruncateToInt(static_cast<double>(std::ceil(v))); }
inline int RoundToInt(float v) { return RoundToIntHalfEven(v); }

// Clamp keeps value within [min, max]; when min > max the result is min for low values and max for
// high ones, the same as the two comparisons written out.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// t is clamped to [0, 1]; the Unclamped form extrapolates.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current toward target by at most maxDelta, never past it. A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
// Hermite ease between from and to.
float SmoothStep(float from, float to, float t);

// True when a and b differ by less than a millionth of the larger magnitude (or a tiny absolute
// tolerance near zero).
bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);

// Wraps t into [0, length), e.g. Repeat(-1, 360) == 359.
float Repeat(float t, float length);
// Bounces t between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp that goes the short way round 360 degrees; t is clamped.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped follow for cameras and gauges. currentVelocity is read and written back each
// call. smoothTime is roughly the time to reach the target; the speed is capped at maxSpeed (pass
// Infinity for no cap). A deltaTime of zero or less leaves current and the velocity untouched.
// The part both SmoothDamp forms share: the smoothing time actually used, the spring rate and the
// decay factor over one step.
struct SmoothDampStep {
    float smoothTime;
    float omega;
    float decay;
};
SmoothDampStep MakeSmoothDampStep(float smoothTime, float deltaTime);

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
inline Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                          float smoothTime, float maxSpeed, float deltaTime) {
    return Vector3::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace smk::Mathf
