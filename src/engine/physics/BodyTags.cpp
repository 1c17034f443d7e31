/*
 * Follows the marks on a Bullet object back to its collider or rigidbody, giving null for an
 * object that carries neither kind.
 */
#include "engine/physics/BodyTags.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace smk::BodyTags {

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderKind) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kRigidbodyKind) return nullptr;
    const auto& children = static_cast<Rigidbody*>(object->getUserPointer())->binding().children;
    // The entry can be null between a collider's detachment and the next compound rebuild.
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size())
        return children[static_cast<size_t>(childIndex)];
    // Without a usable index, only a single child is unambiguous; two or more give null.
    return children.size() == 1 ? children.front() : nullptr;
}

Rigidbody* RigidbodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kRigidbodyKind) return static_cast<Rigidbody*>(object->getUserPointer());
    // Finds the body a trigger follows; a static collider has no owner.
    if (object->getUserIndex() == kColliderKind) return static_cast<Collider*>(object->getUserPointer())->binding().owner;
    return nullptr;
}

}  // namespace smk::BodyTags
