#pragma once
// How the physics world marks its Bullet objects, so that a Bullet object found by a query, a
// contact or the broadphase leads back to its collider and rigidbody.
class btCollisionObject;

namespace smk {

class Collider;
class Rigidbody;

namespace BodyTags {

// Stored as the object's user index; the user pointer is the Collider or the Rigidbody.
inline constexpr int kColliderKind = 1;
inline constexpr int kRigidbodyKind = 2;

// Stored as the object's second user index.
inline constexpr int kMoves = 1 << 0;    // a rigidbody's body, or a trigger that follows one
inline constexpr int kDynamic = 1 << 1;  // pushed by the solver
inline constexpr int kTrigger = 1 << 2;

// Stored as the third user index: the id of the rigidbody the object belongs to (0 for none), so a
// rigidbody's triggers never report the rigidbody itself.

// The collider behind a Bullet object; `childIndex` picks the child of a rigidbody's compound.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);
// The rigidbody a Bullet object belongs to, if any.
Rigidbody* RigidbodyOf(const btCollisionObject* object);

}  // namespace BodyTags
}  // namespace smk
