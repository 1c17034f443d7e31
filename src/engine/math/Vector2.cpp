/*
 * Computes the 2D vector operations that need a square root, an angle or a clamped factor.
 * MoveTowards and ClampMagnitude compare squared lengths and take the root only when they have to
 * scale.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {

namespace {

// Below this length a vector has no usable direction (normalising it would only amplify noise).
constexpr float kNormalizeEpsilon = 1e-5f;
// Below this squared-length product the angle between two vectors is undefined.
constexpr float kAngleEpsilonSqr = 1e-15f;

}  // namespace

float Vector2::Magnitude() const { return std::sqrt(x * x + y * y); }

Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    if (length > kNormalizeEpsilon) return *this / length;
    return zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    // The zero test keeps the division below from dividing by zero. A negative maxDistanceDelta
    // skips the arrival test, so the point moves away from target. From (0, 0) to (3, 4) with a
    // step of 2, 25 > 4, so the result is (1.2, 1.6).
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < kAngleEpsilonSqr) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then give
    // NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The z part of the 3D cross product: from (1, 0) to (0, 1) it is 1, a counter-clockwise turn.
    const float crossZ = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(crossZ);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

}  // namespace smk
