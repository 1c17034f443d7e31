/*
 * Builds a Bullet sphere from the radius and the object's scale, and reports a shape change when
 * the centre or radius is set.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace smk {

namespace {
constexpr float kMinRadius = 1e-4f;
}  // namespace

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    ShapeChanged();
}

Collider::Shape SphereCollider::BuildShape(const Vector3& scale, bool) const {
    const float largest = std::max({scale.x, scale.y, scale.z});
    Shape s;
    // Radius 0 is accepted by SetRadius but still yields a 0.0001 sphere here.
    s.owned = std::make_unique<btSphereShape>(std::max(radius_ * largest, kMinRadius));
    s.shape = s.owned.get();
    return s;
}

}  // namespace smk
