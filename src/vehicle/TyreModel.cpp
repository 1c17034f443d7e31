/*
 * Finds a wheel's spin at the end of a step, then the forces that spin gives. SolveWheel gets the
 * unrestricted spin from FreeSpin, which bisects the torque balance, and then applies the slip
 * limits. Forces takes the solved spin and reads the same Combined grip that the solve used, so
 * both see one tyre. LoadGrip stands apart: the solve does not apply it. Nothing is kept between
 * calls, so the caller carries the spin from step to step.
 */
#include "vehicle/TyreModel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace smk::TyreModel {

namespace {

float SlipSpeed(float vLong) { return std::max(std::fabs(vLong), kMinSlipSpeed); }

// The tyre's forward pull for a spin, the other slip held as it is.
float PullAt(float omega, const WheelTorques& t, const TyreContact& c, const WheelFrictionCurve& fwd,
             const WheelFrictionCurve& side) {
    const TyreForces f =
        Combined(ForwardSlip(omega, t.radius, c.vLong), SidewaysSlip(c.vLat, c.vLong), c.load, fwd, side);
    return f.longitudinal;
}

// The wheel's torque balance over the step without the brake: rises with omega.
float Balance(float omega, float omega0, const WheelTorques& t, const TyreContact& c, const WheelFrictionCurve& fwd,
              const WheelFrictionCurve& side, float dt) {
    // Inertia, tyre pull and damping stand against the drive. Zero means the spin change over dt
    // matches the net torque; the brake comes in separately as Bisect's offset.
    return t.inertia * (omega - omega0) / dt - t.drive + t.radius * PullAt(omega, t, c, fwd, side) + t.damping * omega;
}

// Bisection for Balance(omega) + offset = 0 between lo (negative side) and hi (positive side).
float Bisect(float lo, float hi, float offset, float omega0, const WheelTorques& t, const TyreContact& c,
             const WheelFrictionCurve& fwd, const WheelFrictionCurve& side, float dt) {
    // A fixed count bounds the cost: 18 halvings shrink the bracket 262144 times.
    for (int i = 0; i < kSpinIterations; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (Balance(mid, omega0, t, c, fwd, side, dt) + offset > 0.0f) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return 0.5f * (lo + hi);
}

}  // namespace

// The divisor is unsigned, so a locked wheel reads -1 rolling forward at 10 m/s but +1 rolling
// backward.
float ForwardSlip(float omega, float radius, float vLong) { return (omega * radius - vLong) / SlipSpeed(vLong); }

float SidewaysSlip(float vLat, float vLong) { return vLat / SlipSpeed(vLong); }

TyreForces Combined(float forwardSlip, float sidewaysSlip, float load, const WheelFrictionCurve& forward,
                    const WheelFrictionCurve& sideways) {
    TyreForces f;
    f.forwardSlip = forwardSlip;
    f.sidewaysSlip = sidewaysSlip;
    // An unloaded tyre gives no force but still reports its slips.
    if (load <= 0.0f) return f;
    const float ex = std::max(forward.extremumSlip, 1e-4f);
    const float ey = std::max(sideways.extremumSlip, 1e-4f);
    const float nx = forwardSlip / ex;
    const float ny = sidewaysSlip / ey;
    // Each slip is measured in units of its curve's peak slip. With nx 0.6 and ny 0.8, n is 1:
    // both curves are read at their peak, and 60% of one acts along the wheel and 80% of the other
    // across it.
    const float n = std::sqrt(nx * nx + ny * ny);
    if (n <= 0.0f) return f;
    f.longitudinal = forward.Evaluate(n * ex) * load * (nx / n);
    f.lateral = -sideways.Evaluate(n * ey) * load * (ny / n);
    return f;
}

// The spin without the slip limits.
float FreeSpin(float omega0, const WheelTorques& t, const TyreContact& c, const WheelFrictionCurve& fwd,
               const WheelFrictionCurve& side, float dt) {
    if (dt <= 0.0f || t.inertia <= 0.0f) return omega0;
    const float brake = std::fabs(t.brake);
    const float pullMax = std::max(fwd.Peak(), side.Peak()) * std::max(c.load, 0.0f);
    // The furthest the torques together could move the spin in this step, so the balance changes
    // sign inside the bracket. The small extra keeps its width above zero.
    const float reach =
        (std::fabs(t.drive) + brake + t.radius * pullMax + t.damping * std::fabs(omega0)) * dt / t.inertia + 1e-3f;
    const float lo = omega0 - reach;
    const float hi = omega0 + reach;
    // The brake opposes the rotation, so its sign follows the side of zero the whole bracket lies
    // on.
    if (lo >= 0.0f) return Bisect(lo, hi, brake, omega0, t, c, fwd, side, dt);
    if (hi <= 0.0f) return Bisect(lo, hi, -brake, omega0, t, c, fwd, side, dt);
    // The bracket holds a standstill: the brake holds the wheel there if it can.
    const float atRest = Balance(0.0f, omega0, t, c, fwd, side, dt);
    // The wheel turns only if the other torques beat the brake. With atRest -800 and brake 500 it
    // spins forward; with -300 neither test passes and it stays locked.
    if (atRest + brake < 0.0f) return Bisect(0.0f, hi, brake, omega0, t, c, fwd, side, dt);
    if (atRest - brake > 0.0f) return Bisect(lo, 0.0f, -brake, omega0, t, c, fwd, side, dt);
    return 0.0f;
}

float LoadGrip(float load, float referenceLoad, float sensitivity) {
    if (referenceLoad <= 0.0f || sensitivity <= 0.0f) return 1.0f;
    // With sensitivity 0.1, twice the reference load gives 0.9 and half of it 1.05.
    return std::clamp(1.0f - sensitivity * (load / referenceLoad - 1.0f), kMinLoadGrip, kMaxLoadGrip);
}

WheelSpin SolveWheel(float omega0, const WheelTorques& t, const TyreContact& c, const WheelFrictionCurve& fwd,
                     const WheelFrictionCurve& side, float dt) {
    WheelSpin spin;
    spin.omega = FreeSpin(omega0, t, c, fwd, side, dt);
    if (t.radius <= 0.0f) return spin;
    const float slip = ForwardSlip(spin.omega, t.radius, c.vLong);
    const float scale = SlipSpeed(c.vLong);
    // The spin at which the wheel slips exactly `s`.
    auto spinAt = [&](float s) { return (c.vLong + s * scale) / t.radius; };
    // Zero at crawling speed, which switches ABS off below; otherwise the sign lets one test serve
    // both travel directions.
    const float moving = std::fabs(c.vLong) > kAbsMinSpeed ? Mathf::Sign(c.vLong) : 0.0f;
    const float limit = t.brakeSlipLimit;
    // At 20 m/s with radius 0.35 and limit 0.1, the spin is held at 18 / 0.35, about 51.4 rad/s.
    if (limit > 0.0f && t.brake > 0.0f && moving != 0.0f && slip * moving < -limit) {
        // Rolling on, never past a standstill.
        spin.omega = moving > 0.0f ? std::max(0.0f, spinAt(-limit)) : std::min(0.0f, spinAt(limit));
        spin.absHeld = true;
    }
    const float drive = t.driveSlipLimit;
    // Tests the slip from before the ABS step. Driven against the motion, both limits can act, and
    // the min or max keeps the ABS spin unless this limit is tighter.
    if (drive > 0.0f && t.drive != 0.0f && slip * Mathf::Sign(t.drive) > drive) {
        spin.omega = t.drive > 0.0f ? std::min(spin.omega, spinAt(drive)) : std::max(spin.omega, spinAt(-drive));
        spin.tcsHeld = true;
    }
    return spin;
}

float SolveSpin(float omega0, const WheelTorques& t, const TyreContact& c, const WheelFrictionCurve& fwd,
                const WheelFrictionCurve& side, float dt) {
    return SolveWheel(omega0, t, c, fwd, side, dt).omega;
}

TyreForces Forces(float omega, float radius, const TyreContact& c, const WheelFrictionCurve& fwd,
                  const WheelFrictionCurve& side, float dt, float driveTorque) {
    TyreForces f = Combined(ForwardSlip(omega, radius, c.vLong), SidewaysSlip(c.vLat, c.vLong), c.load, fwd, side);
    if (dt > 0.0f && c.massShare > 0.0f) {
        // The force that would use up the slip speed in one step: 300 kg at 0.1 m/s over 0.02 s
        // allows 1500 N.
        const float longCap = c.massShare * std::fabs(omega * radius - c.vLong) / dt;
        const float latCap = c.massShare * std::fabs(c.vLat) / dt;
        if (driveTorque * f.longitudinal <= 0.0f) f.longitudinal = std::clamp(f.longitudinal, -longCap, longCap);
        f.lateral = std::clamp(f.lateral, -latCap, latCap);
    }
    return f;
}

}  // namespace smk::TyreModel
