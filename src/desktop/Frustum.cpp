/*
 * Takes the planes of a view from its combined matrix and tests boxes against them.
 */
#include "desktop/Frustum.h"

#include <cmath>

namespace smk {

Frustum::Frustum(const Matrix4& m) {
    auto row = [&](int r) { return Vector4(m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A visible point has -w <= x <= w, and likewise y and z, so each bound is the last row plus
    // or minus another.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Frustum::Intersects(const Bounds& box) const {
    const Vector3 c = box.center, e = box.extents;
    for (const Vector4& p : planes_) {
        // How far the box extends along the normal. Only the sign of the sum matters, so the
        // planes need no normalizing.
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace smk
