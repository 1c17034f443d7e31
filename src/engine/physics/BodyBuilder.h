#pragma once
// Builds and takes apart the Bullet side of colliders and rigidbodies: a rigidbody's body with its
// compound of solid colliders, and an own Bullet object for every other collider (static ones, and
// triggers, which follow their rigidbody). Also where a collider sits, for building and for syncing.
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsPose.h"

class btCollisionObject;
class btCollisionShape;

namespace smk {

class BulletWorld;
class Collider;
class PhysicsLayers;
class Rigidbody;

class BodyBuilder {
public:
    struct Placement {
        Pose pose;
        Vector3 scale;  // positive per axis
    };

    BodyBuilder(BulletWorld& bullet, const PhysicsLayers& layers);
    ~BodyBuilder();
    BodyBuilder(const BodyBuilder&) = delete;
    BodyBuilder& operator=(const BodyBuilder&) = delete;

    // Where a standalone collider's shape sits in the world.
    static Placement WorldPlacement(const Collider& c);
    // Where a collider's shape sits in its rigidbody's frame (the rigidbody object's position and
    // rotation, without its scale).
    static Placement BodyPlacement(const Collider& c, const Rigidbody& rb);

    // Gives the collider its home: a child of `owner`'s compound, or its own object.
    void Rehome(Collider& c, Rigidbody* owner);
    // Takes the collider out of wherever it is (waking bodies that rested on it).
    void Detach(Collider& c);
    // (Re)makes a standalone collider's shape and object.
    void BuildStandalone(Collider& c);
    void RebuildCompound(Rigidbody& rb);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // Sets an object's group and mask from a layer and its tags, refreshing its pairs.
    void RefreshFilter(btCollisionObject& object, int layer);
    // Returns whether the tags changed.
    bool RefreshBodyTags(Rigidbody& rb);
    void WakeTouching(const btCollisionObject& object);

private:
    BulletWorld& bullet_;
    const PhysicsLayers& layers_;
    // The shape of a rigidbody without colliders: it still falls, but touches nothing.
    std::unique_ptr<btCollisionShape> empty_;
};

}  // namespace smk
