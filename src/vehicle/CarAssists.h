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
// Ackermann geometry gives way to plain steering when the inside wheel would turn past this share
// of the wheelbase from the turn's centre (a full lock on a long car).
inline constexpr float kMinAckermannReach = 0.2f;

// The turn rate (rad/s about the car's up) the front wheels ask for at this speed and angle,
// kept within what the tyres could pull.
float TargetYawRate(float forwardSpeed, float steerDegrees, float wheelbase);
// The planar velocity turns toward `forward` by `rate` (per second) of the angle between them;
// its size is kept.
void AlignPathToHeading(Rigidbody& body, const Vector3& up, const Vector3& forward, float rate, float dt);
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
// How the engine's torque reaches the driven wheels.
struct DriveSplit {
    float frontShare = 0.4f;  // of the torque to the front axle when both axles are driven
    bool limitedSlip = false;
    float lockTorque = 0.0f;  // N·m moved to the slower wheel of an axle per rad/s of difference
    float maxBias = 0.35f;    // at most this share of the axle's torque moves across
};
// Sets every driven wheel's motor torque from the drive torque: shared between the driven axles,
// then between each axle's wheels (evenly for an open differential; toward the slower wheel for a
// limited-slip one).
void SplitDrive(std::vector<CarWheel>& wheels, float torque, const DriveSplit& split);
// The angle (degrees) of a steered wheel `lateral` metres right of the centre line, for the car's
// steering angle: with `share` 1 true Ackermann geometry (each front wheel on a circle about the
// same point on the rear axle's line), 0 both wheels alike.
float AckermannAngle(float steerDegrees, float lateral, float wheelbase, float share);
// In the air: the roll and pitch spin dies away at `stability` per second toward a turn that
// levels the body at `levelRate` rad/s (at 90° of tilt); the turn about the body's up is kept.
void AirControl(Rigidbody& body, float stability, float levelRate, float dt);
// The share of the nitro's push left at this speed: all of it up to the top speed, none from
// `margin` above it.
float NitroShare(float speedKmh, float topSpeedKmh, float margin);
// The air's drag against the velocity (N per (m/s)²) and the downforce along the car's down.
void Aerodynamics(Rigidbody& body, const Vector3& up, float drag, float downforce, float forwardSpeed);

}  // namespace CarAssists
}  // namespace smk
