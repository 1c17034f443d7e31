/*
 * Resolves the other side's transform from its refs at call time, falling back from rigidbody to
 * collider to null.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

Transform* Collision::transform() const {
    if (Rigidbody* rb = rigidbody.Get()) return &rb->transform();
    if (Collider* c = collider.Get()) return &c->transform();
    return nullptr;
}

}  // namespace smk
