#pragma once
// A rotation. Left-handed, y up, z forward: a positive angle about an axis turns clockwise when
// looking along the axis, so AngleAxis(90, up) * forward == right.
// Euler angles are in degrees and apply z first, then x, then y (roll, pitch, yaw).
#include "engine/math/Vector3.h"

namespace smk {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default-constructed rotations are the identity, never the degenerate all-zero quaternion.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Rotation of `degrees` about axis (normalised here). A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // q = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The Euler angles (degrees) that rebuild this rotation, each in [0, 360). Straight up or down
    // (pitch of +/-90) puts the whole turn in y and leaves z at 0.
    Vector3 eulerAngles() const;
    // The angle (degrees) and unit axis of this rotation; the identity gives 0 about right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // The rotation whose forward (+z) points along `forward` and whose y leans toward `up`.
    // A zero forward gives the identity; an up parallel to forward gives the shortest turn from +z.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // The shortest rotation taking direction `from` onto direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two unit rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // For unit rotations this is the conjugate; other lengths are divided out. Zero gives identity.
    static Quaternion Inverse(const Quaternion& q);
    // Unit length; a zero quaternion gives the identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }

    // Spherical interpolation along the short way; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation ("nlerp"), the short way; t is clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from toward to by at most maxDegreesDelta, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Composition: (a * b) * v == a * (b * v), i.e. b applies first.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    // Rotates v.
    friend Vector3 operator*(const Quaternion& q, const Vector3& v);
    Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    // Exact component comparison; q and -q are the same rotation but compare unequal, use Angle.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace smk
