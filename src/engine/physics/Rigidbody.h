#pragma once
// A body moved by the physics world: cars, traffic, police, breakable props. Its colliders are the
// non-trigger colliders on its object and below it (down to the next Rigidbody); trigger colliders
// below it follow it. The object's pose is written from the body after every step, and moving the
// object's transform by hand teleports the body (velocities kept).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsPose.h"

class btCompoundShape;
class btRigidBody;

namespace smk {

class Collider;
class PhysicsWorld;

// How AddForce and friends read their argument: a force (N) or an acceleration over the step, or an
// impulse (N·s) or a velocity change applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

// Continuous sweeps stop fast bodies tunnelling through thin walls, at some cost per step.
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Component {
public:
    static constexpr float kDefaultMass = 1.0f;
    static constexpr float kDefaultAngularDrag = 0.05f;
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;
    // Kinetic energy per unit mass (m²/s²) under which a body may fall asleep.
    static constexpr float kDefaultSleepThreshold = 0.005f;

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Drag slows the body by v / (1 + dt · drag) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond) { maxAngularVelocity_ = radPerSecond < 0.0f ? 0.0f : radPerSecond; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by its transform or MovePosition, pushes dynamic bodies and is
    // never pushed. Switching keeps the same body and its velocities as last set.
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float energyPerMass);

    // Metres per second and radians per second, in world space. Setting either wakes the body.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Velocity of the body at a world point (the centre of mass moves and the body turns).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Centre of mass in the object's frame (metres, rotated with the object, not scaled). Unless set,
    // it is the middle of the colliders weighted by their size.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal inertia about the centre of mass in the object's axes (kg·m²). Unless set, it is that
    // of the box around the colliders.
    Vector3 inertiaTensor() const { return inertia_; }
    void SetInertiaTensor(const Vector3& inertia);
    void ResetInertiaTensor();

    // The object's pose as the body holds it. Setting teleports the body and its object.
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Kinematic: moves there during the next step, with the velocity that takes. Dynamic: teleports.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
    // A push away from `origin`, full at the origin and falling off linearly to nothing at `radius`
    // (measured to the nearest point of the body's bounds; radius 0 means no falloff). The direction
    // runs from `upwardsModifier` metres below the origin to the centre of mass, so a positive
    // modifier throws bodies upward. Applied at the centre of mass.
    void AddExplosionForce(float force, const Vector3& origin, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    // ---- for the physics world ----
    struct Binding {
        PhysicsWorld* world = nullptr;
        uint32_t id = 0;
        bool inWorld = false;
        // The solid colliders that make the body, the compound's children in child order, and the
        // triggers that follow the body.
        std::vector<Collider*> colliders;
        std::vector<Collider*> children;
        std::vector<Collider*> followers;
        bool compoundDirty = true;
        bool filterDirty = true;
        int layer = -1;
        // The object's world pose as last written or seen; a difference means game code moved it.
        Pose lastPose;
        bool hasLastPose = false;
        bool moveTargetSet = false;
        Pose moveTarget;
        // Whether the step moved the body (awake before or after it, or sent to a move target).
        bool movedThisStep = false;
        // State just before the current step, for the relative velocity of contacts.
        Vector3 stepVelocity;
        Vector3 stepAngularVelocity;
        Vector3 stepCenterOfMass;
    };
    Binding& binding() { return binding_; }
    const Binding& binding() const { return binding_; }
    btRigidBody& body() const { return *body_; }
    btCompoundShape& compound() const { return *compound_; }
    // Places the body's centre of mass frame for the object pose `objectPose`.
    void PlaceBody(const Pose& objectPose, bool teleport);
    // The object pose the body currently holds.
    Pose ObjectPose() const;
    // Called by the world once the compound is rebuilt: centre of mass and inertia from the colliders.
    void ApplyMassProperties(const Vector3& autoCenterOfMass, const Vector3& autoInertia, const Vector3& halfExtent);
    bool autoCenterOfMass() const { return autoCenterOfMass_; }
    // Sets the body's gravity from the world's (or none when gravity is off).
    void RefreshGravity();

private:
    void ApplyMotionType();
    void Wake();

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    float mass_ = kDefaultMass;
    float drag_ = 0.0f;
    float angularDrag_ = kDefaultAngularDrag;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
    float sleepThreshold_ = kDefaultSleepThreshold;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool autoCenterOfMass_ = true;
    bool autoInertia_ = true;
    Vector3 centerOfMass_;
    Vector3 inertia_{1.0f, 1.0f, 1.0f};
    Vector3 halfExtent_;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    Binding binding_;
};

}  // namespace smk
