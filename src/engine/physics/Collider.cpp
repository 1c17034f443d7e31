/*
 * Moves a collider in and out of the physics world and tells that world when its setup is stale.
 * Setters do no Bullet work: they raise a flag in the binding and mark the world dirty, and a
 * collider outside the world just keeps the flag. GetBounds answers from the placement Bullet
 * currently holds, so it can lag behind a change just made.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

Collider::Binding::Binding() = default;
Collider::Binding::~Binding() = default;

Collider::Collider() = default;

Collider::~Collider() {
    if (binding_.world) binding_.world->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(engine()).AddCollider(*this); }

void Collider::OnDisable() {
    if (binding_.world) binding_.world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A trigger is its own Bullet object; a solid collider of a rigidbody is part of its compound.
    binding_.homeDirty = true;
    if (binding_.world) binding_.world->MarkDirty();
}

void Collider::ShapeChanged() {
    binding_.shapeDirty = true;
    if (binding_.world) binding_.world->MarkDirty();
}

Rigidbody* Collider::attachedRigidbody() const { return binding_.owner; }

bool Collider::GetBounds(Vector3& min, Vector3& max) const {
    if (!binding_.world || !binding_.shape.shape) return false;
    btVector3 lo;
    btVector3 hi;
    if (binding_.object) {
        binding_.shape.shape->getAabb(binding_.object->getWorldTransform(), lo, hi);
    } else if (binding_.owner && binding_.childIndex >= 0) {
        // A compound child only has a pose in its body's frame, so body * child takes it to world
        // space: an unrotated body at x = 10 with a child at x = 2 puts the shape at x = 12.
        const btTransform body = binding_.owner->body().getWorldTransform();
        const btTransform child = binding_.owner->compound().getChildTransform(binding_.childIndex);
        binding_.shape.shape->getAabb(body * child, lo, hi);
    } else {
        return false;
    }
    min = FromBt(lo);
    max = FromBt(hi);
    return true;
}

}  // namespace smk
