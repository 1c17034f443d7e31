/*
 * Builds the renderer's transforms and applies them to points and directions. Vectors are columns,
 * so in a product the right-hand matrix acts first, and translation sits in column 3. The builders
 * fill elements directly or start from Identity, and View and NormalMatrix are composed from the
 * other operations. Inverse works on a local copy and falls back to the identity rather than
 * failing.
 */
#include "desktop/Matrix4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {

namespace {
// Below this a determinant counts as zero: the matrix has no inverse worth using.
constexpr float kSingular = 1e-12f;
}  // namespace

Matrix4 Matrix4::Identity() {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1.0f;
    return r;
}

Matrix4 Matrix4::Translation(const Vector3& t) {
    Matrix4 r = Identity();
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::Scale(const Vector3& s) {
    Matrix4 r = Identity();
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Matrix4 Matrix4::Rotation(const Quaternion& q) {
    // The columns are the rotated axes, so this agrees with Quaternion * Vector3.
    const Vector3 x = q * Vector3::right, y = q * Vector3::up, z = q * Vector3::forward;
    Matrix4 r = Identity();
    r.at(0, 0) = x.x; r.at(1, 0) = x.y; r.at(2, 0) = x.z;
    r.at(0, 1) = y.x; r.at(1, 1) = y.y; r.at(2, 1) = y.z;
    r.at(0, 2) = z.x; r.at(1, 2) = z.y; r.at(2, 2) = z.z;
    return r;
}

// Gives Translation * Rotation * Scale without the two products: scaling on the right only
// multiplies the rotation's columns. With no rotation, scale (2, 1, 1) and translation (5, 0, 0),
// the point (1, 0, 0) goes to (7, 0, 0).
Matrix4 Matrix4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 out = Rotation(r);
    for (int row = 0; row < 3; ++row) {
        out.at(row, 0) *= s.x;
        out.at(row, 1) *= s.y;
        out.at(row, 2) *= s.z;
    }
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
}

// Transposing inverts the rotation only while it is a pure one, so the quaternion must be of unit
// length.
Matrix4 Matrix4::View(const Vector3& position, const Quaternion& rotation) {
    // The inverse of a rigid pose: the transposed rotation, then the rotated-back translation.
    const Matrix4 rot = Rotation(rotation).Transposed();
    // The move to the origin must come first. An unturned viewer at z = -10 sees the world origin
    // at z = 10, in front of it.
    return rot * Translation(-position);
}

// farClip must differ from nearClip. With near 1 and far 3 the depth row is 2z - 3, and after the
// divide by w = z, depth 1 gives -1 and depth 3 gives 1.
Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * 0.5f * Mathf::Deg2Rad);
    Matrix4 r;
    // An aspect of zero or less, as from an empty window, counts as square.
    r.at(0, 0) = f / (aspect > 0.0f ? aspect : 1.0f);
    r.at(1, 1) = f;
    r.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    // Copies view depth into w, which makes the later divide shrink distant things. The last
    // diagonal element stays 0.
    r.at(3, 2) = 1.0f;
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip) {
    Matrix4 r = Identity();
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = 2.0f / (farClip - nearClip);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector4 operator*(const Matrix4& a, const Vector4& v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += a.at(row, k) * in[k];
    return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // A point on the viewer's plane has w near 0; it is left undivided so that no infinity comes
    // out.
    const float w = std::fabs(r.w) > kSingular ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4::MultiplyPoint3x4(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    return r.ToVector3();
}

Vector3 Matrix4::MultiplyVector(const Vector3& v) const {
    // With w = 0 the translation column drops out, so a direction only turns and scales.
    const Vector4 r = *this * Vector4(v, 0.0f);
    return r.ToVector3();
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = at(c, row);
    return r;
}

Matrix4 Matrix4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [A | I].
    float a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            a[row][c] = at(row, c);
            a[row][c + 4] = row == c ? 1.0f : 0.0f;
        }
    for (int col = 0; col < 4; ++col) {
        // Taking the largest entry left in the column limits rounding error and copes with a zero
        // on the diagonal, as a quarter turn has.
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        // The limit applies to the pivot, not to the determinant itself.
        if (std::fabs(a[pivot][col]) < kSingular) return Identity();
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        const float inv = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        // Rows above the pivot are cleared too, so the left half ends as the identity and the
        // right half is the inverse without back substitution.
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            // Copied out because the subtraction below overwrites a[row][col] itself.
            const float f = a[row][col];
            if (f == 0.0f) continue;
            for (int c = 0; c < 8; ++c) a[row][c] -= f * a[col][c];
        }
    }
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = a[row][c + 4];
    return r;
}

// Keeps normals perpendicular under uneven scale. For scale (2, 1, 1) the normal (1, 1, 0) becomes
// (0.5, 1, 0), still at right angles to the tangent (1, -1, 0), which became (2, -1, 0). Results
// are not of unit length.
std::array<float, 9> Matrix4::NormalMatrix() const {
    const Matrix4 it = Inverse().Transposed();
    std::array<float, 9> out{};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) out[static_cast<size_t>(c * 3 + row)] = it.at(row, c);
    return out;
}

}  // namespace smk
