#pragma once
// A ray-cast wheel on the physics world. Every fixed step it casts down along its car's up from
// its mount point (the wheel's centre when the suspension is fully compressed), pushes the car up
// with its spring and damper, spins under its motor and brake torques and grips the ground through
// its two friction curves. Forces go to the rigidbody it belongs to (found among its parents).
//
// A car controller steps its wheels itself, in its own FixedUpdate after it has set their torques
// (it sets `steppedByOwner`); a wheel on its own steps in its FixedUpdate.
//
// A slow wheel holds its place: across its heading always, along it too while its brake holds it
// locked, as a stiff spring to where it stopped that lets go once the pull passes the tyre's
// grip. So a car parked with the handbrake on a slope stays where it was left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "vehicle/WheelFrictionCurve.h"
#include "vehicle/WheelHit.h"

namespace smk {

class PhysicsWorld;
class Rigidbody;

class WheelCollider : public Component {
public:
    static constexpr float kDefaultMass = 20.0f;
    static constexpr float kDefaultRadius = 0.35f;
    static constexpr float kDefaultDampingRate = 0.25f;
    static constexpr float kDefaultSuspensionDistance = 0.3f;
    // A wheel is held in place below this speed of its contact (m/s).
    static constexpr float kHoldSpeed = 0.25f;
    // Natural frequency (Hz) of the hold's spring on the wheel's share of the car.
    static constexpr float kHoldFrequency = 3.0f;
    // Grounds steeper than this (cosine between the ground normal and the car's up) are walls.
    static constexpr float kMinGroundCosine = 0.3f;
    // How much stiffer than the spring the stop at full compression is.
    static constexpr float kBumpStopFactor = 10.0f;
    // Damping ratio of the bump stop on the wheel's share of the car: a rubber stop soaks up a
    // hard landing rather than throwing the car back up.
    static constexpr float kBumpStopDampingRatio = 1.0f;

    float mass = kDefaultMass;                              // kg, for the wheel's spin inertia
    float radius = kDefaultRadius;                          // m
    float wheelDampingRate = kDefaultDampingRate;           // N·m·s: rolling drag on the spin
    float suspensionDistance = kDefaultSuspensionDistance;  // m of travel
    // The tyre's forces act this far above the contact point, along the suspension, so that a
    // hard corner leans the car less than a real tyre would and never rolls it.
    float forceAppPointDistance = 0.0f;
    Vector3 center;  // mount point in the wheel object's frame
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    // What the wheel can stand on; triggers never count.
    LayerMask groundMask = PhysicsLayers::kDefaultRaycastLayers;

    // Grip per unit of load falls by this share for each further `referenceLoad` newtons the tyre
    // carries (TyreModel::LoadGrip); 0 grips the same at any load.
    float loadSensitivity = 0.0f;
    float referenceLoad = 3500.0f;  // N

    float motorTorque = 0.0f;  // N·m, positive drives forward
    float brakeTorque = 0.0f;  // N·m, never reverses the spin
    float steerAngle = 0.0f;   // degrees about the car's up, positive turns right
    // ABS and TCS as the owner sets them each step: the forward slip the brake and the drive may
    // not take the tyre past (0: off). See WheelTorques.
    float brakeSlipLimit = 0.0f;
    float driveSlipLimit = 0.0f;

    bool steppedByOwner = false;

    // ---- readings of the last step ----
    bool isGrounded() const { return grounded_; }
    // False (and `hit` untouched) while the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    const WheelHit& lastHit() const { return hit_; }
    float rpm() const;
    float angularVelocity() const { return omega_; }  // rad/s
    void SetAngularVelocity(float omega) { omega_ = omega; }
    // 0 fully extended .. 1 fully compressed.
    float compression() const { return compression_; }
    bool isHeld() const { return holding_; }
    // ABS or TCS held the slip this step.
    bool absHeld() const { return absHeld_; }
    bool tcsHeld() const { return tcsHeld_; }
    // Where the wheel is drawn: its centre and its rotation with steer and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    Vector3 mountPoint() const;
    // Forward and sideways slip added up in size, as the effects compare it with a ground's threshold.
    float totalSlip() const;

    // The car weight this wheel carries at rest; worked out for all wheels of the car on the first
    // step (RecomputeSprungMasses does it again after the centre of mass has moved).
    float sprungMass() const { return sprungMass_; }
    void SetSprungMass(float kg) { sprungMass_ = kg; }
    static void RecomputeSprungMasses(Rigidbody& body);
    Rigidbody* attachedRigidbody() const;

    // One step of dt seconds.
    void Simulate(float dt);

    void FixedUpdate() override;
    void OnDisable() override;

private:
    struct Cast {
        bool hit = false;
        float extension = 0.0f;  // m below the mount point
        WheelHit ground;
        Ref<Rigidbody> groundBody;
    };
    Cast CastGround(const Vector3& mount, const Vector3& up);
    // The spring, damper and bump stop at `raw` compression (past 1 on the stop) moving at
    // `rate` compression per second.
    float SuspensionForce(const Vector3& up, float raw, float rate, float dt) const;
    // Compression per second from how fast the car closes on the ground under the wheel.
    float ClosingRate(Rigidbody& body, const Cast& cast, const Vector3& up) const;
    void SpinInAir(float dt);
    // The tyre's part of a grounded step: spin, slips, grip, the hold, and the forces.
    void Grip(Rigidbody& body, const Cast& cast, const Vector3& up, float suspension, float dt);
    void Hold(float& longForce, float& latForce, float vLong, float vLat, float load, float dt);
    void Leave();

    Ref<Rigidbody> body_;
    PhysicsWorld* world_ = nullptr;
    WheelHit hit_;
    bool grounded_ = false;
    float omega_ = 0.0f;
    float spinDegrees_ = 0.0f;
    float compression_ = 0.0f;
    float lastRawCompression_ = 0.0f;  // of the last grounded step, unclamped
    float sprungMass_ = -1.0f;  // negative: not worked out yet
    bool holding_ = false;
    bool absHeld_ = false;
    bool tcsHeld_ = false;
    Vector3 holdAnchor_;
};

}  // namespace smk
