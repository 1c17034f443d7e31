/*
 * Defines a plain value type of four floats whose simple arithmetic is constexpr and inline, while
 * the operations needing a root or a clamp are only declared here. Operations return new values;
 * only Normalize and the compound assignments change the object they are called on, and both build
 * on the value-returning forms.
 */
#pragma once
// Four floats: shader parameters (tiling and offset, packed tuning values) and homogeneous points.
#include "engine/math/Vector3.h"

namespace smk {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Explicit, so a Vector3 does not silently become a Vector4. w is 0 unless given; a
    // homogeneous point that should be moved by a translation needs 1.
    explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w.
    constexpr Vector3 ToVector3() const { return {x, y, z}; }

    // Only declared here because the type is still incomplete inside its own body; the values
    // follow the struct.
    static const Vector4 zero;
    static const Vector4 one;

    float Magnitude() const;
    // Avoids the root, so it is the cheaper choice for comparing lengths, provided the limit is
    // squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit length in the same direction; vectors too short to have a direction give zero.
    Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vector4& a, const Vector4& b);
    // t is clamped to [0, 1].
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // t outside [0, 1] extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 rounding can miss
    // b when the sizes differ greatly.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Returns target exactly once it is within maxDistanceDelta; a negative delta moves away from
    // it.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    // The part of v along onNormal (zero when onNormal is nearly zero).
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
    // Vectors no longer than maxLength come back unchanged; longer ones keep their direction.
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength);

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    // Does not test s: dividing by zero gives infinities or NaN, so callers check the length
    // first.
    friend constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    // The compound forms build the whole result before assigning it, so v -= v is well defined.
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    // Exact component comparison; use Distance for tolerance.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    // A vector holding a NaN is unequal even to itself.
    friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
};

// inline lets many source files include this header while sharing one object.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace smk
