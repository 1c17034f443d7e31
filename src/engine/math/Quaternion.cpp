#include "engine/math/Quaternion.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace smk {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kFullTurn = 360.0;
// When pitch is this close to +/-90 degrees yaw and roll share one axis; all of it goes to yaw.
constexpr double kGimbalCosine = 1e-6;
// Two directions this close to (anti)parallel are treated as exactly so.
constexpr float kParallelDot = 1e-6f;
// Past this cosine slerp and nlerp agree to float precision, and slerp's division would lose it.
constexpr double kSlerpLinearCosine = 1.0 - 1e-6;
// A vector part shorter than this has no usable axis.
constexpr double kAxisEpsilon = 1e-9;

// Double precision working copy: Euler and slerp chain several products and trig calls.
struct QuatD {
    double x, y, z, w;
};

QuatD Widen(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

Quaternion Narrow(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

QuatD Multiply(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD NormalizeD(const QuatD& q) {
    const double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < std::numeric_limits<float>::min()) return {0.0, 0.0, 0.0, 1.0};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Rotation about one of the unit axes, half-angle form.
QuatD AxisTurn(double degrees, int axis) {
    const double half = degrees * kDegToRad * 0.5;
    QuatD q{0.0, 0.0, 0.0, std::cos(half)};
    const double s = std::sin(half);
    if (axis == 0) q.x = s;
    if (axis == 1) q.y = s;
    if (axis == 2) q.z = s;
    return q;
}

// Into [0, 360) as a float, never 360 itself after rounding and never -0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, kFullTurn);
    if (wrapped < 0.0) wrapped += kFullTurn;
    float result = static_cast<float>(wrapped);
    if (result >= static_cast<float>(kFullTurn) || result == 0.0f) result = 0.0f;
    return result;
}

// The rotation whose matrix has columns right, up, forward (an orthonormal basis).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    QuatD q{};
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return Narrow(NormalizeD(q));
}

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = v + w t + u x t with u the vector part and t = 2 (u x v).
    const float tx = 2.0f * (q.y * v.z - q.z * v.y);
    const float ty = 2.0f * (q.z * v.x - q.x * v.z);
    const float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::zero) return identity;
    const double half = static_cast<double>(degrees) * kDegToRad * 0.5;
    const double s = std::sin(half);
    return Narrow(NormalizeD({unit.x * s, unit.y * s, unit.z * s, std::cos(half)}));
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const QuatD yaw = AxisTurn(yDegrees, 1);
    const QuatD pitch = AxisTurn(xDegrees, 0);
    const QuatD roll = AxisTurn(zDegrees, 2);
    return Narrow(Multiply(Multiply(yaw, pitch), roll));
}

Vector3 Quaternion::eulerAngles() const {
    const QuatD q = NormalizeD(Widen(*this));
    // The matrix entries needed, for R = Ry * Rx * Rz: m12 = -sin(pitch), m02/m22 carry yaw,
    // m10/m11 carry roll.
    const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double m01 = 2.0 * (q.x * q.y - q.w * q.z);
    const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double cosPitch = std::hypot(m02, m22);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > kGimbalCosine) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else if (m12 < 0.0) {
        yaw = std::atan2(m01, m00);  // nose straight down: only yaw - roll is defined
    } else {
        yaw = std::atan2(-m01, m00);  // nose straight up: only yaw + roll is defined
    }
    return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    QuatD q = NormalizeD(Widen(*this));
    if (q.w < 0.0) q = {-q.x, -q.y, -q.z, -q.w};
    const double sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = static_cast<float>(2.0 * std::atan2(sinHalf, q.w) * kRadToDeg);
    if (sinHalf < kAxisEpsilon) {
        axis = Vector3::right;
        return;
    }
    axis = {static_cast<float>(q.x / sinHalf), static_cast<float>(q.y / sinHalf), static_cast<float>(q.z / sinHalf)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::zero) return identity;
    const Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - kParallelDot) return identity;
    if (d <= -1.0f + kParallelDot) {
        // Half a turn about any axis across `from`; prefer one in the ground plane.
        Vector3 axis = Vector3::Cross(a, Vector3::up).Normalized();
        if (axis == Vector3::zero) axis = Vector3::Cross(a, Vector3::right).Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between them.
    const Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative turn a^-1 b, via atan2 so tiny angles keep their precision.
    const QuatD qa = NormalizeD(Widen(a));
    const QuatD qb = NormalizeD(Widen(b));
    const QuatD rel = Multiply({-qa.x, -qa.y, -qa.z, qa.w}, qb);
    const double sinHalf = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    return static_cast<float>(2.0 * std::atan2(sinHalf, std::fabs(rel.w)) * kRadToDeg);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float lengthSqr = Dot(q, q);
    if (lengthSqr < std::numeric_limits<float>::min()) return identity;
    return {-q.x / lengthSqr, -q.y / lengthSqr, -q.z / lengthSqr, q.w / lengthSqr};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < std::numeric_limits<float>::min()) return identity;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const QuatD qa = Widen(a);
    QuatD qb = Widen(b);
    double cosine = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    if (cosine < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        cosine = -cosine;
    }
    double wa = 1.0 - t;
    double wb = t;
    if (cosine < kSlerpLinearCosine) {
        const double theta = std::acos(cosine);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Narrow(NormalizeD(
        {wa * qa.x + wb * qb.x, wa * qa.y + wb * qb.y, wa * qa.z + wb * qb.z, wa * qa.w + wb * qb.w}));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace smk
