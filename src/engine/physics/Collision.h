#pragma once
// What a component receives with OnCollisionEnter / Stay / Exit: the other collider, how fast the two
// met and where they touch. Everything is seen from the receiver's side: normals point from the other
// collider toward the receiver, and the impulse is the push the receiver got.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    // Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    // The other side: its collider, its rigidbody (null for the static map) and the collider's object.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    // The receiver's own collider of the pair.
    Ref<Collider> thisCollider;
    // Velocity of the other side minus the receiver's, at the first contact point, as it was just
    // before the physics step that produced the call (so an impact reports its closing speed).
    Vector3 relativeVelocity;
    // Sum of the contact impulses on the receiver during the step (N·s).
    Vector3 impulse;
    // Empty for OnCollisionExit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The other side's rigidbody transform when it has one, otherwise its collider's; null once gone.
    Transform* transform() const;
};

}  // namespace smk
