/*
 * Stateless scalar math: results depend only on the arguments, and the velocity SmoothDamp needs
 * between frames lives with the caller. The angle functions rest on Repeat, which DeltaAngle uses
 * to find the short way round, while the clamped blends pass their fraction through Clamp01.
 * SmoothDamp takes its spring terms from MakeSmoothDampStep, then limits the distance, advances
 * the value and lands it.
 */
#include "engine/math/Mathf.h"

namespace smk::Mathf {

namespace {

constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
// Approximately: relative tolerance, and the absolute floor near zero as a multiple of Epsilon.
constexpr float kRelativeTolerance = 1e-6f;
constexpr float kAbsoluteToleranceSteps = 8.0f;
// SmoothDamp: the shortest smoothing time allowed, and the coefficients of the series that stands in
// for exp(-omega * dt) (accurate for the step sizes a frame gives).
constexpr float kMinSmoothTime = 0.0001f;
constexpr float kDampSecondOrder = 0.48f;
constexpr float kDampThirdOrder = 0.235f;

}  // namespace

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
    // The floor matters at zero: two zeros would otherwise get a tolerance of 0 and fail the
    // strict comparison.
    const float tolerance = Max(kRelativeTolerance * Max(std::fabs(a), std::fabs(b)), Epsilon * kAbsoluteToleranceSteps);
    return std::fabs(b - a) < tolerance;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// Floor rounds down for negatives too: t = -30 with length 360 gives -1 turns, so the result is
// 330. The clamp absorbs rounding at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    float delta = Repeat(target - current, kFullTurn);
    if (delta > kHalfTurn) delta -= kFullTurn;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aiming at current + delta keeps to the short way, and the result is not wrapped: 350 toward
    // 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

SmoothDampStep MakeSmoothDampStep(float smoothTime, float deltaTime) {
    SmoothDampStep step{};
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    step.smoothTime = Max(kMinSmoothTime, smoothTime);
    step.omega = 2.0f / step.smoothTime;
    const float x = step.omega * deltaTime;
    step.decay = 1.0f / (1.0f + x + kDampSecondOrder * x * x + kDampThirdOrder * x * x * x);
    return step;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // The negated test also stops a NaN deltaTime.
    if (!(deltaTime > 0.0f)) return current;
    const SmoothDampStep step = MakeSmoothDampStep(smoothTime, deltaTime);
    // Shortening the distance the spring sees caps the speed: with maxSpeed 10 and smoothTime 0.5
    // it pulls from at most 5 units.
    const float maxChange = maxSpeed * step.smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (currentVelocity + step.omega * change) * deltaTime;
    currentVelocity = (currentVelocity - step.omega * temp) * step.decay;
    float output = goal + (change + temp) * step.decay;
    // Never overshoot the real target: land on it and carry the velocity that implies.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        currentVelocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace smk::Mathf
