/*
 * Does box arithmetic on corners: min and max are derived from center and extents, combined axis
 * by axis, and turned back into a box by FromMinMax.
 */
#include "engine/render/Bounds.h"

#include <algorithm>

namespace smk {

namespace {
Vector3 Min3(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max3(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
}  // namespace

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    // On one axis, min 2 and max 6 give center 4 and extents 2.
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
}

// A box of zero size still counts as its center point, so start from a real point, not a
// placeholder box.
void Bounds::Encapsulate(const Vector3& point) { *this = FromMinMax(Min3(min(), point), Max3(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Min3(min(), other.min()), Max3(max(), other.max()));
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes must overlap on all three axes; touching counts, so 0..1 and 1..2 intersect.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Clamps each axis: 5 against 0..2 gives 2.
Vector3 Bounds::ClosestPoint(const Vector3& p) const { return Min3(Max3(p, min()), max()); }

}  // namespace smk
