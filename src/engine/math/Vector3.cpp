/*
 * Computes the 3D vector operations that need a root, an angle, a projection or smoothing over
 * time. SmoothDamp is the one that carries state between calls: the caller keeps currentVelocity
 * and passes the same variable back each step.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {

namespace {

// Below this length a vector has no usable direction (normalising it would only amplify noise).
constexpr float kNormalizeEpsilon = 1e-5f;
// Below this squared-length product the angle between two vectors is undefined.
constexpr float kAngleEpsilonSqr = 1e-15f;

}  // namespace

float Vector3::Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    if (length > kNormalizeEpsilon) return *this / length;
    return zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    // An exact hit or a step long enough to arrive returns target itself, so repeated calls end on
    // it with no rounding left over.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < kAngleEpsilonSqr) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product stands at right angles to both inputs, and its side relative to axis picks
    // the sign; the length of axis does not affect the angle.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return zero;
    // Dividing by the squared length means onNormal need not be unit length: v (2, 3, 0) on (0, 2,
    // 0) gives 6 / 4 = 1.5, so (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

// With a nearly zero normal Project gives zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negated test so that NaN is caught along with zero and negative times;
    // currentVelocity is left as it was.
    if (!(deltaTime > 0.0f)) return current;
    const Mathf::SmoothDampStep step = Mathf::MakeSmoothDampStep(smoothTime, deltaTime);
    // Limits the gap being closed, which limits the speed. With a gap of 10, maxSpeed 4 and a
    // step.smoothTime of 0.5, change has length 2 and goal lies 2 from current.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * step.smoothTime);
    const Vector3 goal = current - change;
    const Vector3 temp = (currentVelocity + step.omega * change) * deltaTime;
    // Must come after temp, which needs the old velocity.
    currentVelocity = (currentVelocity - step.omega * temp) * step.decay;
    Vector3 output = goal + (change + temp) * step.decay;
    // Never overshoot the real target: land on it and carry the velocity that implies.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // output was just set to target, so this makes the velocity zero.
        currentVelocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace smk
