#pragma once
// The base of every collider shape. A collider on an object with a Rigidbody (or under one) moves
// with that body; any other collider is part of the static world (the map, props, trigger volumes).
// Colliders enter the physics world when enabled and active, and leave it when disabled, deactivated
// or destroyed; pairs they were in end without an exit call.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsPose.h"

class btCollisionObject;
class btCollisionShape;

namespace smk {

class PhysicsMaterial;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports bodies entering and leaving it and does not push them.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Null means the world's default material.
    const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material) { material_ = std::move(material); }
    // The rigidbody this collider moves with, or null for a static collider (and before the world
    // has taken the collider in, which happens at the next step or query).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as the world last placed it. False when not in the world.
    bool GetBounds(Vector3& min, Vector3& max) const;

    void OnEnable() override;
    void OnDisable() override;

    // ---- for the physics world ----
    // A Bullet shape made for a world scale, and what must stay alive while Bullet uses it.
    struct Shape {
        std::unique_ptr<btCollisionShape> owned;
        btCollisionShape* shape = nullptr;
        std::shared_ptr<const void> keepAlive;
    };
    // Builds the shape at this (positive) scale; `moving` is true when it will belong to a rigidbody,
    // which needs a convex shape. An empty Shape means the collider has nothing to collide with.
    virtual Shape BuildShape(const Vector3& scale, bool moving) const = 0;
    // The shape's centre in the object's local space.
    virtual Vector3 shapeCenter() const { return Vector3::zero; }

    struct Binding {
        Binding();
        ~Binding();
        PhysicsWorld* world = nullptr;
        uint32_t id = 0;
        Rigidbody* owner = nullptr;
        Shape shape;
        // The collider's own Bullet object when it is not a child of its rigidbody's compound
        // (static colliders, and triggers, which follow their rigidbody).
        std::unique_ptr<btCollisionObject> object;
        int childIndex = -1;
        Vector3 builtScale;
        // World pose of the own object, or pose in the rigidbody's frame for a compound child.
        Pose placed;
        int layer = -1;
        bool homeDirty = true;
        bool shapeDirty = true;
    };
    Binding& binding() { return binding_; }
    const Binding& binding() const { return binding_; }

protected:
    // Shape setters call this so the world rebuilds the shape before the next step or query.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    std::shared_ptr<PhysicsMaterial> material_;
    Binding binding_;
};

}  // namespace smk
