/*
 * Holds a capsule's measures in the object's local units and turns them into a Bullet shape for a
 * given scale, with each setter reporting the change through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

namespace smk {

namespace {
constexpr float kMinRadius = 1e-4f;
}  // namespace

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(h, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

Collider::Shape CapsuleCollider::BuildShape(const Vector3& scale, bool) const {
    // The radius scales with the larger of the two cross axes, the length with the capsule's axis.
    float along = scale.y;
    float across = std::max(scale.x, scale.z);
    if (direction_ == Axis::X) {
        along = scale.x;
        across = std::max(scale.y, scale.z);
    } else if (direction_ == Axis::Z) {
        along = scale.z;
        across = std::max(scale.x, scale.y);
    }
    const float r = std::max(radius_ * across, kMinRadius);
    // `height_` spans the whole capsule, but Bullet wants only the part between the cap centres,
    // so both caps come off. At scale 1, radius 0.5 and height 2 leave 1; a height of 0.8 would
    // leave -0.2 and is held at 0, which gives a sphere 1 across.
    const float straight = std::max(height_ * along - 2.0f * r, 0.0f);
    Shape s;
    switch (direction_) {
        case Axis::X: s.owned = std::make_unique<btCapsuleShapeX>(r, straight); break;
        case Axis::Y: s.owned = std::make_unique<btCapsuleShape>(r, straight); break;
        case Axis::Z: s.owned = std::make_unique<btCapsuleShapeZ>(r, straight); break;
    }
    s.shape = s.owned.get();
    return s;
}

}  // namespace smk
