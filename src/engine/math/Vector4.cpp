/*
 * Computes the 4D vector operations that need a root, a clamped factor or a projection, treating w
 * as a component like the other three. A length therefore includes w, which matters when w is only
 * a homogeneous marker.
 */
#include "engine/math/Vector4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {

namespace {

// Below this length a vector has no usable direction (normalising it would only amplify noise).
constexpr float kNormalizeEpsilon = 1e-5f;

}  // namespace

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const {
    const float length = Magnitude();
    if (length > kNormalizeEpsilon) return *this / length;
    return zero;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    // Squared lengths are compared, so the root is needed only for a partial step. A negative
    // maxDistanceDelta never counts as arriving unless the points already coincide.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    // Returns before the division, which would otherwise give infinities or NaN for a zero
    // onNormal.
    if (sqrLength < Mathf::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    // A zero vector never gets here, since 0 is not greater than a square.
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

}  // namespace smk
