#pragma once
// The result of a ray cast against the physics world.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders: as the world's setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    // Unit surface normal at the hit, facing the ray.
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    // The rigidbody the collider belongs to; null for static colliders.
    Ref<Rigidbody> rigidbody;
    // Index of the triangle hit on a triangle mesh collider, -1 for other shapes.
    int triangleIndex = -1;

    // The rigidbody's transform when there is one, otherwise the collider's; null once gone.
    Transform* transform() const;
};

}  // namespace smk
