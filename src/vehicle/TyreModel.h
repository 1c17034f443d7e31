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
};

namespace TyreModel {

// Below this speed the slips are measured against it instead, so a standing wheel has finite slips.
inline constexpr float kMinSlipSpeed = 1.0f;
// Iterations of the spin solve; each halves the bracket.
inline constexpr int kSpinIterations = 18;

// Slip ratio of a wheel spinning at `omega` rad/s: 0 rolling, +1 spinning in place, −1 locked.
float ForwardSlip(float omega, float radius, float vLong);
// Sideways slip: the sideways speed over the rolling speed (the tangent of the slip angle).
float SidewaysSlip(float vLat, float vLong);

// Forces from both slips together: each curve is read at the combined slip, so braking or
// spinning a wheel takes its side grip away and the sum stays inside the friction ellipse.
TyreForces Combined(float forwardSlip, float sidewaysSlip, float load, const WheelFrictionCurve& forward,
                    const WheelFrictionCurve& sideways);

// The spin after a step of dt seconds from omega0, with the tyre's pull taken at the end of the
// step. A brake that can hold the wheel locks it at zero.
float SolveSpin(float omega0, const WheelTorques& torques, const TyreContact& contact,
                const WheelFrictionCurve& forward, const WheelFrictionCurve& sideways, float dt);

// The forces for a solved spin, capped so that one step cannot reverse the slip they act on.
TyreForces Forces(float omega, float radius, const TyreContact& contact, const WheelFrictionCurve& forward,
                  const WheelFrictionCurve& sideways, float dt);

}  // namespace TyreModel
}  // namespace smk
