#pragma once
// The driving helpers and electronic assists a handling preset switches on, as plain functions of
// the car's state so each can be checked on its own.
#include <vector>

#include "engine/math/Vector3.h"
#include "vehicle/CarWheel.h"

namespace smk {

class Rigidbody;
class WheelCollider;

namespace CarAssists {

// ABS holds the foot brake just under what the tyre can take, and lets go of a wheel that locks.
inline constexpr float kAbsGripShare = 0.97f;
inline constexpr float kAbsLockSlip = -0.2f;
inline constexpr float kAbsRelease = 0.5f;
// TCS cuts the drive of a wheel that spins more than this.
inline constexpr float kTcsSlip = 0.2f;
inline constexpr float kTcsCut = 0.3f;
// ESP steps in when the turn rate is this far (rad/s) from what the steering asks.
inline constexpr float kEspThreshold = 0.25f;
inline constexpr float kEspBrakeShare = 0.4f;
// The steer helper leaves turns larger than this (degrees per step) alone: a spin or a teleport.
inline constexpr float kMaxHelperYawStep = 10.0f;
// How fast (per second, at strength 1) the angular helper closes on its target turn rate.
inline constexpr float kAngularHelperRate = 10.0f;
// The turn rate the helpers ask for never needs more sideways pull than this (m/s²).
inline constexpr float kMaxHelperLateralAccel = 12.0f;
// The traction helper takes its full share of front side grip away at this drift angle (degrees).
inline constexpr float kTractionFullAngle = 30.0f;
inline constexpr float kGravity = 9.81f;

// The foot-brake torque ABS allows on a wheel this step; sets `active` when it had to step in.
float AbsBrake(const WheelCollider& wheel, float footBrake, bool& active);
// The share of drive a wheel keeps under TCS; sets `active` when it had to cut.
float TcsShare(const WheelCollider& wheel, float motorTorque, bool& active);
// The turn rate (rad/s about the car's up) the front wheels ask for at this speed and angle,
// kept within what the tyres could pull.
float TargetYawRate(float forwardSpeed, float steerDegrees, float wheelbase);
// The velocity follows `strength` of the body's turn this step (degrees).
void SteerHelperLinear(Rigidbody& body, const Vector3& up, float yawStepDegrees, float strength);
// The turn rate is pulled toward `targetYawRate`.
void SteerHelperAngular(Rigidbody& body, const Vector3& up, float targetYawRate, float strength, float dt);
// ESP: whether this wheel takes the stabilising brake. Oversteer (turning faster than asked)
// brakes the outside front wheel, understeer the inside rear one.
bool EspBrakes(const CarWheel& wheel, float yawRate, float targetYawRate);
// The front side grip share the traction helper leaves at this drift angle.
float TractionShare(float driftAngle, float strength);
// Anti-roll bars: each axle's more compressed side is pushed up and the other down by the
// difference in travel (m) times the bar's stiffness (N/m).
void AntiRoll(Rigidbody& body, const std::vector<CarWheel>& wheels, const Vector3& up, float frontStiffness,
              float rearStiffness);
// The air's drag against the velocity (N per (m/s)²) and the downforce along the car's down.
void Aerodynamics(Rigidbody& body, const Vector3& up, float drag, float downforce, float forwardSpeed);

}  // namespace CarAssists
}  // namespace smk
