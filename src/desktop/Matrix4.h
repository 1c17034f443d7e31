#pragma once
// A 4x4 matrix for the renderer, stored column by column as OpenGL reads it. The world is
// left-handed (x right, y up, z forward); view space is the camera's own frame, so the projections
// here map +z depth onto OpenGL's clip space without any mirroring, and a triangle that is
// clockwise seen from the front stays clockwise on screen.
#include <array>
#include <cstddef>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace smk {

struct Matrix4 {
    std::array<float, 16> m{};  // m[column * 4 + row]

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Matrix4 Identity();
    static Matrix4 Translation(const Vector3& t);
    static Matrix4 Scale(const Vector3& s);
    static Matrix4 Rotation(const Quaternion& q);
    // Scale first, then rotation, then translation: how a transform places its object.
    static Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // The world-to-view matrix of a viewer standing at `position` turned by `rotation` (scale ignored).
    static Matrix4 View(const Vector3& position, const Quaternion& rotation);
    // Vertical field of view in degrees; depth runs from near to far along +z.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    friend Vector4 operator*(const Matrix4& a, const Vector4& v);
    // With the perspective divide.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Rigid and scaling transforms only (no divide).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;

    Matrix4 Transposed() const;
    // The general inverse; a singular matrix gives the identity.
    Matrix4 Inverse() const;
    // The upper 3x3 of the inverse transpose, column-major, for carrying normals.
    std::array<float, 9> NormalMatrix() const;
};

}  // namespace smk
