// The car controller's helpers that act on the body after the wheels have stepped: the steer
// helpers, the handbrake's turn and path, the flick exit, air control, the nitro's push, the
// drift's speed keep, and putting an upset car back on its wheels.
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarAssists.h"
#include "vehicle/CarController.h"

namespace smk {

void CarController::Helpers(Rigidbody& body, float dt) {
    const Vector3 up = transform().up();
    const float yaw = transform().eulerAngles().y;
    const float yawStep = hasLastYaw_ ? Mathf::DeltaAngle(lastYaw_, yaw) : 0.0f;
    lastYaw_ = yaw;
    hasLastYaw_ = true;
    const bool poweredSlide = drift_.drifting() && inputs_.throttle > CarDrivetrain::kPedalOn;
    const bool heldSlide = poweredSlide && HoldsSlide();
    if (steeringHelper && allGrounded_) {
        CarAssists::SteerHelperLinear(body, up, yawStep, steerHelperLinearVelStrength);
        if (std::fabs(forwardSpeed_) > 1.0f && (angularHelperInSlide || !heldSlide)) {
            const float target = CarAssists::TargetYawRate(forwardSpeed_, steerAngleNow_, wheelbase_);
            CarAssists::SteerHelperAngular(body, up, target, steerHelperAngularVelStrength, dt);
        }
    }
    handbrakeRecent_ = inputs_.handbrake > CarDrivetrain::kPedalOn ? kHandbrakePathTime
                                                                   : std::max(0.0f, handbrakeRecent_ - dt);
    const float follow = std::max(handbrakeRecent_ > 0.0f ? handbrakePathFollow : 0.0f,
                                  poweredSlide ? driftPathFollow : 0.0f);
    if (follow > 0.0f && anyGrounded_ && direction() > 0) CarAssists::SteerHelperLinear(body, up, yawStep, follow);
    // A flick: the lever let go with the wheel let go too. Once the swing it started has had its
    // moment, the way out is the way the car points; taking the wheel again hands the slide back.
    const bool pulled = inputs_.handbrake > CarDrivetrain::kPedalOn;
    const bool handsOff = std::fabs(inputs_.steer) <= kHeldSlideSteer;
    if (pulled || !handsOff || handbrakeRecent_ <= 0.0f) flicked_ = false;
    if (handbrakeWasPulled_ && !pulled && handsOff) flicked_ = true;
    handbrakeWasPulled_ = pulled;
    const bool flickExit = flicked_ && handbrakeRecent_ < kHandbrakePathTime - kFlickSwingTime;
    if (handbrakeExitAlign > 0.0f && flickExit && anyGrounded_ && direction() > 0) {
        CarAssists::AlignPathToHeading(body, up, transform().forward(), handbrakeExitAlign, dt);
    }
    if (handbrakeYawAssist > 0.0f && anyGrounded_ && inputs_.handbrake > CarDrivetrain::kPedalOn &&
        speed_ > kDriftOnSpeed && direction() > 0) {
        const float yawRate = Vector3::Dot(body.angularVelocity(), up);
        const float ask = steerSmoothed_ * inputs_.handbrake;
        if (ask * yawRate >= 0.0f && std::fabs(yawRate) < kMaxAssistYawRate) {
            body.SetAngularVelocity(body.angularVelocity() + up * (ask * handbrakeYawAssist * dt));
        }
    }
    if (!anyGrounded_ && airStability > 0.0f) CarAssists::AirControl(body, airStability, airLevelRate, dt);
    if (nitroActive_ && anyGrounded_) {
        const float share = CarAssists::NitroShare(speed_, maxspeed, kNitroSpeedMargin);
        body.AddForce(transform().forward() * (nitroAcceleration * body.mass() * share));
    }
    DriftSpeedKeep(body, up, dt);
}

void CarController::DriftSpeedKeep(Rigidbody& body, const Vector3& up, float dt) {
    const bool keeping = driftSpeedKeep > 0.0f && drift_.drifting() && anyGrounded_ && direction() > 0 &&
                         inputs_.throttle > CarDrivetrain::kPedalOn;
    const Vector3 planar = Vector3::ProjectOnPlane(body.velocity(), up);
    const float planarSpeed = planar.Magnitude();
    if (!keeping) {
        keepingDrift_ = false;
        return;
    }
    if (!keepingDrift_) {
        keepingDrift_ = true;
        driftEntrySpeed_ = planarSpeed;
    }
    // Only what the slide took away, never past the speed the drift began at, and never more
    // power than the engine is giving its wheels.
    if (planarSpeed >= driftEntrySpeed_ || planarSpeed <= 0.0f) return;
    float push = body.mass() * CarAssists::kGravity * driftSpeedKeep * inputs_.throttle *
                 std::sin(std::min(drift_.angle(), 90.0f) * Mathf::Deg2Rad);
    push = std::min(push, drivePower_ / std::max(planarSpeed, 1.0f));
    if (dt > 0.0f) push = std::min(push, body.mass() * (driftEntrySpeed_ - planarSpeed) / dt);
    body.AddForce(planar * (push / planarSpeed));
}

void CarController::PutBackOnWheelsWhenUpset(Rigidbody& body, float dt) {
    const bool upset = transform().up().y < kUpsetCosine && speed_ < kUpsetSpeed;
    upsetFor_ = upset ? upsetFor_ + dt : 0.0f;
    if (upsetFor_ < kUpsetTime) return;
    upsetFor_ = 0.0f;
    // Where it lies, facing where it faced, a little above the ground.
    Vector3 heading = Vector3::ProjectOnPlane(transform().forward(), Vector3::up);
    if (heading.SqrMagnitude() < 1e-4f) heading = Vector3::ProjectOnPlane(transform().up(), Vector3::up);
    const Quaternion upright = Quaternion::LookRotation(heading.Normalized(), Vector3::up);
    body.SetVelocity(Vector3::zero);
    body.SetAngularVelocity(Vector3::zero);
    body.SetPosition(body.position() + Vector3::up * kUprightLift);
    body.SetRotation(upright);
    hasLastYaw_ = false;
    putBackOnWheels.Invoke();
}

}  // namespace smk
