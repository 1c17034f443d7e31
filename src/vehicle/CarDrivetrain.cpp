/*
 * Turns the pedals and the driven wheels' spin into one step's drive torque, carrying revs, gear,
 * direction and timers over from step to step. Step settles the direction first, since that
 * decides which pedal drives and which ratio applies. It then moves the revs toward a target,
 * reads the torque curve at those revs and multiplies by the ratio. The automatic shift is judged
 * last, so a gear change it starts or completes reaches the torque in the next step.
 */
#include "vehicle/CarDrivetrain.h"

#include <algorithm>
#include <cmath>

namespace smk {

// Interpolates linearly between the curve's points, which must be listed by rising rpmFraction.
// With the default values 3325 rpm is 0.475 of the maximum, halfway from 0.3 to 0.65, so the share
// is 0.9 and the torque 270 N·m.
float CarDrivetrain::TorqueAt(float rpm) const {
    if (torqueCurve.empty() || maxEngineRPM <= 0.0f) return maxEngineTorque;
    const float f = std::clamp(rpm / maxEngineRPM, 0.0f, 1.0f);
    if (f <= torqueCurve.front().rpmFraction) return torqueCurve.front().torqueFraction * maxEngineTorque;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const TorquePoint& a = torqueCurve[i - 1];
        const TorquePoint& b = torqueCurve[i];
        if (f <= b.rpmFraction) {
            const float span = b.rpmFraction - a.rpmFraction;
            const float t = span > 0.0f ? (f - a.rpmFraction) / span : 1.0f;
            return (a.torqueFraction + (b.torqueFraction - a.torqueFraction) * t) * maxEngineTorque;
        }
    }
    return torqueCurve.back().torqueFraction * maxEngineTorque;
}

float CarDrivetrain::TotalRatio() const {
    if (direction_ < 0) return reverseGearRatio * finalRatio;
    if (gearRatios.empty()) return finalRatio;
    return gearRatios[static_cast<size_t>(std::clamp(gear_, 0, gearCount() - 1))] * finalRatio;
}

float CarDrivetrain::NextRatio() const {
    if (direction_ < 0 || gearRatios.empty()) return TotalRatio();
    return gearRatios[static_cast<size_t>(std::clamp(gear_ + shiftStep_, 0, gearCount() - 1))] * finalRatio;
}

void CarDrivetrain::Reset() {
    rpm_ = minEngineRPM;
    gear_ = 0;
    direction_ = 1;
    shiftStep_ = 0;
    shiftTimer_ = 0.0f;
    settleTimer_ = 0.0f;
    reverseTimer_ = 0.0f;
    clutch_ = 0.0f;
}

void CarDrivetrain::ChooseDirection(const StepInput& in) {
    const bool onlyBrake = in.brake > kPedalOn && in.throttle < kPedalOff;
    const bool onlyThrottle = in.throttle > kPedalOn && in.brake < kPedalOff;
    if (direction_ > 0 && onlyBrake && in.forwardSpeed < kStandingSpeed) {
        reverseTimer_ += in.dt;
        if (reverseTimer_ >= kReverseDelay) {
            direction_ = -1;
            gear_ = 0;
            // A shift still running is dropped here: AutoShift does not count the timer down in
            // reverse, so changingGear would stay true and the drive would stay cut.
            shiftTimer_ = 0.0f;
        }
        // Returning here keeps the time held so far; every other case goes on to restart the
        // count.
        return;
    }
    reverseTimer_ = 0.0f;
    if (direction_ < 0 && onlyThrottle && in.forwardSpeed > -kStandingSpeed) {
        direction_ = 1;
        gear_ = 0;
        shiftTimer_ = 0.0f;
    }
}

void CarDrivetrain::AutoShift(const StepInput& in, float coupledRPM) {
    // These returns come before the countdown, so pulling the handbrake in mid-shift freezes the
    // shift instead of ending it.
    if (!automaticGear || direction_ < 0 || neutralHold || in.handbrake > kPedalOn || gearRatios.empty()) return;
    if (shiftTimer_ > 0.0f) {
        shiftTimer_ -= in.dt;
        if (shiftTimer_ <= 0.0f) {
            shiftTimer_ = 0.0f;
            gear_ = std::clamp(gear_ + shiftStep_, 0, gearCount() - 1);
            settleTimer_ = kShiftSettle;
        }
        return;
    }
    if (settleTimer_ > 0.0f) {
        settleTimer_ -= in.dt;
        return;
    }
    int step = 0;
    // Spinning wheels hold the gear (their revs are not the car's speed) until the limiter.
    const bool spinning = in.drivenWheelSlip >= kMaxShiftSlip && rpm_ < kLimiterShare * maxEngineRPM;
    // Shifting up goes by the engine's revs, shifting down by the revs the wheels would give. At
    // full throttle the slipping clutch holds the engine near 3500 rpm by default, above the 3000
    // rpm shift-down point, which would hide the need for a lower gear.
    if (rpm_ > gearShiftUpRPM && gear_ < gearCount() - 1 && !spinning) {
        step = 1;
    } else if (coupledRPM < gearShiftDownRPM && gear_ > 0) {
        step = -1;
    }
    if (step == 0) return;
    if (gearShiftingTime <= 0.0f) {
        gear_ = std::clamp(gear_ + step, 0, gearCount() - 1);
        settleTimer_ = kShiftSettle;
        return;
    }
    shiftStep_ = step;
    shiftTimer_ = gearShiftingTime;
}

CarDrivetrain::StepOutput CarDrivetrain::Step(const StepInput& in) {
    StepOutput out;
    ChooseDirection(in);
    out.throttle = direction_ > 0 ? in.throttle : in.brake;
    out.brake = direction_ > 0 ? in.brake : in.throttle;

    const float ratio = TotalRatio();
    const float coupledRPM = std::fabs(in.drivenWheelRPM) * ratio;
    const bool free = neutralHold || changingGear() || in.handbrake > kPedalOn || !in.engineRunning;
    const float idle = in.engineRunning ? minEngineRPM : 0.0f;
    float target = idle + out.throttle * (maxEngineRPM - minEngineRPM);
    if (changingGear() && !neutralHold) {
        // The revs drop (or rise) to meet the next gear while the clutch is out.
        target = std::max(idle, coupledRPM * NextRatio() / std::max(ratio, 1e-3f));
    } else if (!free) {
        // At full throttle the defaults give 800 + (3500 - 800) = 3500 rpm, which holds until the
        // wheels' own revs pass it.
        target = std::max(coupledRPM, idle + out.throttle * (launchRPMFraction * maxEngineRPM - minEngineRPM));
    }
    // The cap keeps a long step from overshooting the target; a step of 0.02 s closes 24 percent
    // of the gap.
    rpm_ += (target - rpm_) * std::min(1.0f, in.dt * kRpmResponse);
    clutch_ =
        free ? 0.0f : (coupledRPM >= rpm_ * 0.98f ? 1.0f : std::clamp(coupledRPM / std::max(rpm_, 1.0f), 0.0f, 1.0f));

    float engineTorque = 0.0f;
    if (!free) {
        if (out.throttle > kPedalOff) {
            engineTorque = rpm_ >= maxEngineRPM ? 0.0f : TorqueAt(rpm_) * out.throttle;
        } else if (clutch_ >= 1.0f && in.drivenWheelRPM * static_cast<float>(direction_) > 0.0f) {
            // Engine braking holds back wheels that turn the gear's way; a car rolling against its
            // gear (backwards in first after a spin) is not pushed on by it.
            engineTorque = -engineBrakeFraction * maxEngineTorque * std::clamp(rpm_ / maxEngineRPM, 0.0f, 1.0f);
        }
    }
    out.wheelTorque = engineTorque * ratio * static_cast<float>(direction_);
    AutoShift(in, coupledRPM);
    return out;
}

}  // namespace smk
