#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

#include "engine/physics/PhysicsConvert.h"

namespace smk {

namespace {
// Bullet cannot collide a box thinner than this (metres per half side).
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = {std::max(s.x, 0.0f), std::max(s.y, 0.0f), std::max(s.z, 0.0f)};
    ShapeChanged();
}

Collider::Shape BoxCollider::BuildShape(const Vector3& scale, bool) const {
    const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    const btVector3 h(std::max(half.x, kMinHalfExtent), std::max(half.y, kMinHalfExtent), std::max(half.z, kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(h);
    // With its faces known, a box landing flat on a triangle gets its whole face of contacts in one
    // step instead of one corner at a time, so it lands without tipping or skidding.
    box->initializePolyhedralFeatures();
    Shape s;
    s.owned = std::move(box);
    s.shape = s.owned.get();
    return s;
}

}  // namespace smk
