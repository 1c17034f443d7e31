/*
 * Wraps one Bullet body and its compound shape, turning settings, poses, velocities and forces
 * into Bullet calls. Bullet's frame sits at the centre of mass, so poses cross between object and
 * body through PlaceBody and ObjectPose. Changes that depend on the colliders raise flags in
 * binding_, and ApplyMassProperties later brings in the rebuilt values. Mass, inertia and
 * kinematic changes all end in ApplyMotionType, which also refreshes gravity. Kinematic bodies
 * ignore forces and store move targets, while dynamic ones teleport and are woken by nonzero
 * pushes.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BodyTags.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace smk {

namespace {
// The lightest body the solver can still handle against a car-sized one.
constexpr float kMinMass = 1e-7f;
// Continuous sweeps start when a step moves the body by this share of its smallest half size.
constexpr float kCcdMotionShare = 0.5f;
// Below 1, so the swept sphere stays smaller than the body's thinnest half size.
constexpr float kCcdSphereShare = 0.8f;

btVector3 AxisFactors(bool freezeX, bool freezeY, bool freezeZ) {
    return {freezeX ? 0.0f : 1.0f, freezeY ? 0.0f : 1.0f, freezeZ ? 0.0f : 1.0f};
}
}  // namespace

// Bullet keeps a raw pointer to the compound; compound_ is declared before body_, so it is
// destroyed after it.
Rigidbody::Rigidbody() {
    compound_ = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), ToBt(inertia_));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(BodyTags::kRigidbodyKind);
    // Bullet's own damping follows a different curve from the v / (1 + dt · drag) rule, so it
    // stays off.
    body_->setDamping(0.0f, 0.0f);
    SetSleepThreshold(kDefaultSleepThreshold);
}

// The world lists its rigidbodies by raw pointer, so one still registered must leave before its
// memory goes.
Rigidbody::~Rigidbody() {
    if (binding_.world) binding_.world->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).AddRigidbody(*this); }

void Rigidbody::OnDisable() {
    if (binding_.world) binding_.world->RemoveRigidbody(*this);
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    binding_.compoundDirty = true;  // the automatic inertia scales with the mass
    // Applies the new mass at once; an automatic inertia keeps its old value until
    // ApplyMassProperties runs.
    ApplyMotionType();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    RefreshGravity();
}

// The flag stops Bullet from giving the body the world's gravity by itself, for instance when it
// is added. Outside a world the gravity is zero.
void Rigidbody::RefreshGravity() {
    int flags = body_->getFlags();
    flags = useGravity_ ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setFlags(flags);
    const Vector3 g = (useGravity_ && binding_.world) ? binding_.world->settings().gravity : Vector3::zero;
    body_->setGravity(ToBt(g));
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // A target set while kinematic must not outlive the switch.
    binding_.moveTargetSet = false;
    ApplyMotionType();
}

void Rigidbody::ApplyMotionType() {
    if (kinematic_) {
        body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // A zero mass marks the body static in Bullet; it must stay a moving body of the world.
        body_->setCollisionFlags((body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kinematic bodies are moved from outside, so Bullet must not put them to sleep.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(mass_, ToBt(inertia_));
        // setMassProps changes only the local inertia; this derives the world one from the current
        // rotation.
        body_->updateInertiaTensor();
        // Forced, because setActivationState will not leave DISABLE_DEACTIVATION. This also wakes
        // a sleeping body whenever its mass or inertia changes.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
    // Comes after setMassProps because Bullet stores gravity as a force, scaled by the mass.
    RefreshGravity();
    binding_.filterDirty = true;
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    using RC = RigidbodyConstraints;
    // Factors act on world axes: freezing X alone gives (0, 1, 1), which cancels forces and
    // impulses along X.
    body_->setLinearFactor(AxisFactors(HasConstraint(c, RC::FreezePositionX), HasConstraint(c, RC::FreezePositionY),
                                       HasConstraint(c, RC::FreezePositionZ)));
    body_->setAngularFactor(AxisFactors(HasConstraint(c, RC::FreezeRotationX), HasConstraint(c, RC::FreezeRotationY),
                                        HasConstraint(c, RC::FreezeRotationZ)));
}

// With half sizes (1, 0.5, 2) the smallest is 0.5, so sweeps start at 0.25 m per step with a 0.4 m
// sphere. A threshold of 0 turns them off, as happens while the half size is still zero.
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    const float smallest = std::min({halfExtent_.x, halfExtent_.y, halfExtent_.z});
    const bool on = mode == CollisionDetectionMode::Continuous && smallest > 0.0f;
    body_->setCcdMotionThreshold(on ? smallest * kCcdMotionShare : 0.0f);
    body_->setCcdSweptSphereRadius(on ? smallest * kCcdSphereShare : 0.0f);
}

void Rigidbody::SetSleepThreshold(float energyPerMass) {
    sleepThreshold_ = std::max(energyPerMass, 0.0f);
    // Kinetic energy per unit mass e = v²/2, so the speed threshold is sqrt(2e).
    const float speed = std::sqrt(2.0f * sleepThreshold_);
    // One number serves as both m/s and rad/s: the default 0.005 gives sqrt(0.01) = 0.1.
    body_->setSleepingThresholds(speed, speed);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    autoCenterOfMass_ = false;
    centerOfMass_ = local;
    // The compound's children sit relative to the centre of mass, so moving it means placing them
    // again.
    binding_.compoundDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
    autoCenterOfMass_ = true;
    binding_.compoundDirty = true;
}

void Rigidbody::SetInertiaTensor(const Vector3& inertia) {
    autoInertia_ = false;
    // Bullet reads a zero component as infinite inertia, so the body cannot be turned about that
    // axis.
    inertia_ = {std::max(inertia.x, 0.0f), std::max(inertia.y, 0.0f), std::max(inertia.z, 0.0f)};
    ApplyMotionType();
}

void Rigidbody::ResetInertiaTensor() {
    autoInertia_ = true;
    binding_.compoundDirty = true;
}

// Values set by hand win over the automatic ones. Inertia arrives per kilogram: 0.5 at 1200 kg
// becomes 600. The half size must be stored before the detection mode is applied again, since the
// sweep sizes come from it.
void Rigidbody::ApplyMassProperties(const Vector3& autoCenterOfMass, const Vector3& inertiaPerKg,
                                    const Vector3& halfExtent) {
    if (autoCenterOfMass_) centerOfMass_ = autoCenterOfMass;
    if (autoInertia_) inertia_ = inertiaPerKg * mass_;
    halfExtent_ = halfExtent;
    ApplyMotionType();
    SetCollisionDetectionMode(detection_);
}

// ---- state ----

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
    body_->setLinearVelocity(ToBt(v));
    // Setting zero leaves a sleeping body asleep.
    if (v != Vector3::zero) Wake();
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    body_->setAngularVelocity(ToBt(w));
    if (w != Vector3::zero) Wake();
}

// Adds spin to travel, v + ω × r: moving at (10, 0, 0) and turning at (0, 1, 0), a point 2 m along
// z from the centre of mass has (12, 0, 0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

Vector3 Rigidbody::worldCenterOfMass() const { return FromBt(body_->getCenterOfMassPosition()); }

// With the centre of mass at (0, 0.5, 0), an unrotated object at (0, 1, 0) puts the body at (0,
// 1.5, 0). The teleport call also updates the world inertia for the new rotation.
void Rigidbody::PlaceBody(const Pose& objectPose, bool teleport) {
    const btTransform t(ToBt(objectPose.rotation), ToBt(objectPose.position + objectPose.rotation * centerOfMass_));
    if (teleport) {
        body_->setCenterOfMassTransform(t);
    } else {
        body_->setWorldTransform(t);
    }
}

// Inverse of PlaceBody; the rotation carries over unchanged because both frames share their axes.
Pose Rigidbody::ObjectPose() const {
    const btTransform& t = body_->getWorldTransform();
    const Quaternion q = FromBt(t.getRotation());
    return {FromBt(t.getOrigin()) - q * centerOfMass_, q};
}

Vector3 Rigidbody::position() const { return ObjectPose().position; }
Quaternion Rigidbody::rotation() const { return ObjectPose().rotation; }

void Rigidbody::SetPosition(const Vector3& p) {
    Pose pose = ObjectPose();
    pose.position = p;
    PlaceBody(pose, true);
    transform().SetPosition(p);
    // Read back from the transform rather than taken from p, so rounding there does not look like
    // a move by game code.
    binding_.lastPose = {transform().position(), transform().rotation()};
    binding_.hasLastPose = true;
    Wake();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    Pose pose = ObjectPose();
    pose.rotation = q;
    PlaceBody(pose, true);
    transform().SetRotation(q);
    binding_.lastPose = {transform().position(), transform().rotation()};
    binding_.hasLastPose = true;
    Wake();
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!kinematic_) {
        SetPosition(p);
        return;
    }
    // Only the first call seeds the target from the current pose, so MovePosition and MoveRotation
    // in the same step combine.
    if (!binding_.moveTargetSet) binding_.moveTarget = ObjectPose();
    binding_.moveTarget.position = p;
    binding_.moveTargetSet = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!kinematic_) {
        SetRotation(q);
        return;
    }
    if (!binding_.moveTargetSet) binding_.moveTarget = ObjectPose();
    binding_.moveTarget.rotation = q;
    binding_.moveTargetSet = true;
}

// Velocities are cleared first so that waking does not resume the old motion. Kinematic bodies are
// skipped to keep DISABLE_DEACTIVATION.
void Rigidbody::Sleep() {
    if (kinematic_) return;
    body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { Wake(); }

void Rigidbody::Wake() {
    // Also restarts Bullet's sleep timer.
    if (!kinematic_) body_->activate(true);
}

// A body in WANTS_DEACTIVATION, waiting for the rest of its island, still counts as awake.
bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

// ---- forces ----

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic_ || force == Vector3::zero) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Multiplying by the mass cancels Bullet's division: 3 m/s² on 1000 kg is 3000 N.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Writing the velocity bypasses the linear factor, so frozen axes are masked by hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    Wake();
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic_ || torque == Vector3::zero) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration: R · I · R⁻¹ · a.
            const Quaternion q = rotation();
            // The inertia is diagonal only in the body's axes, hence the turn into them and back.
            // Unrotated, inertia 1500 about y and 2 rad/s² need 3000 N·m.
            const Vector3 local = Quaternion::Inverse(q) * torque;
            body_->applyTorque(ToBt(q * Vector3::Scale(inertia_, local)));
            break;
        }
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    Wake();
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (kinematic_ || force == Vector3::zero) return;
    const btVector3 f = ToBt(force);
    // World-space offset from the centre of mass; a force whose line passes through that centre
    // adds no spin.
    const btVector3 arm = ToBt(worldPosition) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, arm); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
        // Scaled by mass, so the centre of mass gains exactly f, while the spin still depends on
        // the inertia.
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
    }
    Wake();
}

void Rigidbody::AddExplosionForce(float force, const Vector3& origin, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (kinematic_) return;
    const Vector3 com = worldCenterOfMass();
    btVector3 lo;
    btVector3 hi;
    body_->getAabb(lo, hi);
    Vector3 nearest = com;
    // std::clamp needs lo <= hi; otherwise the centre of mass stands in for the nearest point.
    if (lo.x() <= hi.x()) {
        nearest = {std::clamp(origin.x, lo.x(), hi.x()), std::clamp(origin.y, lo.y(), hi.y()),
                   std::clamp(origin.z, lo.z(), hi.z())};
    }
    const float distance = Vector3::Distance(nearest, origin);
    if (radius > 0.0f && distance > radius) return;
    // At radius 10 and distance 4 the falloff is 0.6, so a force of 500 becomes 300. An origin
    // inside the bounds has distance 0 and gets the full force.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // With the centre of mass 4 m away along x at the origin's height, a modifier of 3 gives (4,
    // 3, 0), normalized to (0.8, 0.6, 0).
    Vector3 direction = (com - (origin - Vector3::up * upwardsModifier)).Normalized();
    // An origin exactly at the centre of mass has no direction, so the push goes up.
    if (direction == Vector3::zero) direction = Vector3::up;
    AddForce(direction * (force * falloff), mode);
}

}  // namespace smk
