#pragma once
// The tyre's side of a wheel step, kept free of the scene so it can be checked on its own:
// the two slips, the combined grip inside the friction ellipse, and the wheel's spin for the step
// solved so that the tyre's pull and the wheel's torques balance (an explicit step would make a
// stiff tyre chatter at the 0.02 s fixed step).
#include "vehicle/WheelFrictionCurve.h"

namespace smk {

struct TyreContact {
    float load = 0.0f;       // N pressing the tyre onto the ground
    float vLong = 0.0f;      // m/s of the ground contact along the wheel's heading (ground's own motion taken out)
    float vLat = 0.0f;       // m/s across it, positive to the wheel's right
    float massShare = 0.0f;  // kg of the car this wheel carries: what its pull must move in one step
};

struct TyreForces {
    float longitudinal = 0.0f;  // N along the heading, pushing the car forward when positive
    float lateral = 0.0f;       // N across, positive to the right
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

struct WheelTorques {
    float drive = 0.0f;    // N·m from the motor, positive forward
    float brake = 0.0f;    // N·m, never reverses the spin
    float damping = 0.0f;  // N·m·s, the wheel's own rolling drag
    float inertia = 1.0f;  // kg·m²
    float radius = 0.35f;  // m
    // ABS: while the brake would pull the forward slip past this (against the motion), the brake
    // lets go just enough to hold it there. 0: no ABS.
    float brakeSlipLimit = 0.0f;
    // TCS: while the drive would spin the wheel past this slip, the drive is cut to hold it there.
    // 0: no TCS.
    float driveSlipLimit = 0.0f;
};

// What the spin solve settled on, and whether ABS or TCS had to hold the slip.
struct WheelSpin {
    float omega = 0.0f;
    bool absHeld = false;
    bool tcsHeld = false;
};

namespace TyreModel {

// Below this speed the slips are measured against it instead, so a standing wheel has finite slips.
inline constexpr float kMinSlipSpeed = 1.0f;
// Iterations of the spin solve; each halves the bracket.
inline constexpr int kSpinIterations = 18;
// ABS lets go below this speed (m/s), so a stopping car comes to rest on locked wheels.
inline constexpr float kAbsMinSpeed = 1.5f;
// Grip per unit of load never falls below (or rises above) these shares of the curve's.
inline constexpr float kMinLoadGrip = 0.6f;
inline constexpr float kMaxLoadGrip = 1.25f;

// Slip ratio of a wheel spinning at `omega` rad/s: 0 rolling, +1 spinning in place, −1 locked.
float ForwardSlip(float omega, float radius, float vLong);
// Sideways slip: the sideways speed over the rolling speed (the tangent of the slip angle).
float SidewaysSlip(float vLat, float vLong);

// Forces from both slips together: each curve is read at the combined slip, so braking or
// spinning a wheel takes its side grip away and the sum stays inside the friction ellipse.
TyreForces Combined(float forwardSlip, float sidewaysSlip, float load, const WheelFrictionCurve& forward,
                    const WheelFrictionCurve& sideways);

// A tyre grips less per unit of load the more it carries: the share of its curves' grip it has
// under `load`, falling by `sensitivity` for each further `referenceLoad` (and rising as it
// unloads), within kMinLoadGrip..kMaxLoadGrip. So a heavier car grips less per kilogram, and
// weight moving onto one wheel of an axle loses the axle some grip (what anti-roll bars tune).
float LoadGrip(float load, float referenceLoad, float sensitivity);

// The spin after a step of dt seconds from omega0, with the tyre's pull taken at the end of the
// step. A brake that can hold the wheel locks it at zero. ABS and TCS (the torques' slip limits)
// hold the slip at their limit when the brake or the drive would take it further; being part of
// the solve, they work the same at any step length.
WheelSpin SolveWheel(float omega0, const WheelTorques& torques, const TyreContact& contact,
                     const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways, float dt);
// The spin alone.
float SolveSpin(float omega0, const WheelTorques& torques, const TyreContact& contact,
                const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways, float dt);

// The forces for a solved spin, capped so that one step cannot reverse the slip they act on.
// A forward pull the way the wheel is driven is left uncapped: the spin was solved with that
// drive, so the pull cannot overshoot, and capping it would slow a launch more the longer the step.
TyreForces Forces(float omega, float radius, const TyreContact& contact, const WheelFrictionCurve& forward,
                  const WheelFrictionCurve& sideways, float dt, float driveTorque = 0.0f);

}  // namespace TyreModel
}  // namespace smk
