/*
 * Stateless driving aids that act on a car's body and wheels: they bend its path and turn rate,
 * pick wheels for stability braking, resist roll, add drag and downforce, share out engine torque
 * and steady the car in the air. State lives in the body and the wheel colliders, so each call
 * works from what they hold at that moment. Yaw is measured about the up axis passed in or the
 * body's own, positive to the right.
 */
#include "vehicle/CarAssists.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/WheelCollider.h"

namespace smk::CarAssists {

// Turn rate in rad/s of a car following its front wheels: at 20 m/s, 10 degrees and a 2.5 m
// wheelbase, about 1.41. The cap keeps speed times turn rate within kMaxHelperLateralAccel; below
// 1 m/s it is skipped, which also avoids dividing by zero.
float TargetYawRate(float forwardSpeed, float steerDegrees, float wheelbase) {
    if (wheelbase <= 0.0f) return 0.0f;
    const float rate = forwardSpeed * std::tan(steerDegrees * Mathf::Deg2Rad) / wheelbase;
    const float v = std::fabs(forwardSpeed);
    if (v < 1.0f) return rate;
    const float cap = kMaxHelperLateralAccel / v;
    return std::clamp(rate, -cap, cap);
}

// Only the part of the velocity across the up axis is rotated, so speed and vertical motion stay
// as they were. A 2 degree step at strength 0.1 turns the path by 0.2 degrees; a step beyond
// kMaxHelperYawStep is ignored.
void SteerHelperLinear(Rigidbody& body, const Vector3& up, float yawStepDegrees, float strength) {
    if (strength <= 0.0f || std::fabs(yawStepDegrees) > kMaxHelperYawStep) return;
    const Vector3 v = body.velocity();
    const Vector3 vertical = up * Vector3::Dot(v, up);
    const Vector3 planar = v - vertical;
    body.SetVelocity(Quaternion::AngleAxis(yawStepDegrees * strength, up) * planar + vertical);
}

void AlignPathToHeading(Rigidbody& body, const Vector3& up, const Vector3& forward, float rate, float dt) {
    const Vector3 v = body.velocity();
    const Vector3 vertical = up * Vector3::Dot(v, up);
    const Vector3 planar = v - vertical;
    const Vector3 heading = Vector3::ProjectOnPlane(forward, up);
    // With almost no planar motion or heading there is no usable angle between them.
    if (planar.SqrMagnitude() < 1e-4f || heading.SqrMagnitude() < 1e-6f) return;
    const float angle = Vector3::SignedAngle(planar, heading, up);
    // The clamp stops the path at the heading instead of swinging past it: 30 degrees at rate 2
    // and a 0.02 s step turns 1.2 degrees.
    const float turn = angle * std::clamp(rate * dt, 0.0f, 1.0f);
    body.SetVelocity(Quaternion::AngleAxis(turn, up) * planar + vertical);
}

void SteerHelperAngular(Rigidbody& body, const Vector3& up, float targetYawRate, float strength, float dt) {
    if (strength <= 0.0f) return;
    const Vector3 w = body.angularVelocity();
    const float yawRate = Vector3::Dot(w, up);
    const float share = std::clamp(strength * kAngularHelperRate * dt, 0.0f, 1.0f);
    // Only the spin about up changes; roll and pitch rates pass through.
    body.SetAngularVelocity(w + up * ((targetYawRate - yawRate) * share));
}

// Turning more than asked brakes the outside front wheel, turning less brakes the inside rear one.
// With a yaw rate well above a rightward target, that is the front left.
bool EspBrakes(const CarWheel& wheel, float yawRate, float targetYawRate) {
    if (std::fabs(yawRate - targetYawRate) <= kEspThreshold) return false;
    const bool oversteer = std::fabs(yawRate) > std::fabs(targetYawRate);
    const bool turningRight = (oversteer ? yawRate : targetYawRate) > 0.0f;
    const bool outside = turningRight ? wheel.left : !wheel.left;
    return oversteer ? (wheel.front && outside) : (!wheel.front && !outside);
}

// Falls linearly with the drift angle: at half of kTractionFullAngle and strength 0.1 the share is
// 0.95.
float TractionShare(float driftAngle, float strength) {
    const float slide = std::clamp(driftAngle / kTractionFullAngle, 0.0f, 1.0f);
    return std::clamp(1.0f - strength * slide, 0.0f, 1.0f);
}

void AntiRoll(Rigidbody& body, const std::vector<CarWheel>& wheels, const Vector3& up, float frontStiffness,
              float rearStiffness) {
    for (int axle = 0; axle < 2; ++axle) {
        const bool front = axle == 0;
        const WheelCollider* l = nullptr;
        const WheelCollider* r = nullptr;
        for (const CarWheel& w : wheels) {
            if (!w.collider || w.front != front) continue;
            (w.left ? l : r) = w.collider.Get();
        }
        // The force comes from the difference between two sides, so an axle lacking either wheel
        // gets none.
        if (!l || !r) continue;
        const float stiffness = front ? frontStiffness : rearStiffness;
        const float force =
            (l->compression() * l->suspensionDistance - r->compression() * r->suspensionDistance) * stiffness;
        // The more compressed side is pushed up and the other down, each only while its own wheel
        // is on the ground.
        if (l->isGrounded()) body.AddForceAtPosition(up * force, l->mountPoint());
        if (r->isGrounded()) body.AddForceAtPosition(up * -force, r->mountPoint());
    }
}

void Aerodynamics(Rigidbody& body, const Vector3& up, float drag, float downforce, float forwardSpeed) {
    const Vector3 v = body.velocity();
    const float speed = v.Magnitude();
    if (speed <= 0.0f) return;
    // Velocity times speed makes drag grow with the square of speed, against the motion in
    // whatever direction it goes.
    body.AddForce(v * (-drag * speed));
    if (downforce > 0.0f) body.AddForce(up * (-downforce * forwardSpeed * forwardSpeed));
}

}  // namespace smk::CarAssists

namespace smk::CarAssists {

void SplitDrive(std::vector<CarWheel>& wheels, float torque, const DriveSplit& split) {
    WheelCollider* axle[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};  // [front][left]
    int driven[2] = {0, 0};
    for (CarWheel& w : wheels) {
        if (!w.collider) continue;
        // Cleared before the power check, so an undriven wheel does not keep torque from an
        // earlier call.
        w.collider->motorTorque = 0.0f;
        if (!w.power) continue;
        const int a = w.front ? 0 : 1;
        ++driven[a];
        axle[a][w.left ? 1 : 0] = w.collider.Get();
    }
    const bool both = driven[0] > 0 && driven[1] > 0;
    for (int a = 0; a < 2; ++a) {
        if (driven[a] == 0) continue;
        // A lone driven axle takes the whole torque, whatever frontShare says.
        const float share = both ? (a == 0 ? split.frontShare : 1.0f - split.frontShare) : 1.0f;
        const float axleTorque = torque * share;
        WheelCollider* right = axle[a][0];
        WheelCollider* left = axle[a][1];
        float moved = 0.0f;
        if (split.limitedSlip && driven[a] == 2 && left && right) {
            // Positive: the left wheel spins faster and gives torque to the right one.
            const float cap = 0.5f * split.maxBias * std::fabs(axleTorque);
            moved = std::clamp(split.lockTorque * (left->angularVelocity() - right->angularVelocity()), -cap, cap);
        }
        for (CarWheel& w : wheels) {
            if (!w.collider || !w.power || (w.front ? 0 : 1) != a) continue;
            const float even = axleTorque / static_cast<float>(driven[a]);
            // What one side loses the other gains, so the axle's total holds: 160 Nm with 30 moved
            // from a faster left wheel gives 50 left and 110 right.
            w.collider->motorTorque = even + (w.left ? -moved : moved);
        }
    }
}

// Turns one wheel by its sideways offset, positive to the right. Steering 20 degrees with a 2.5 m
// wheelbase, a wheel at 0.75 m gets about 22.2 at full share and one at -0.75 m about 18.2.
float AckermannAngle(float steerDegrees, float lateral, float wheelbase, float share) {
    const float t = std::tan(steerDegrees * Mathf::Deg2Rad);
    if (share <= 0.0f || wheelbase <= 0.0f || std::fabs(t) < 1e-5f) return steerDegrees;
    // The wheel on the inside of the turn is nearer the turn's centre.
    const float reach = wheelbase - lateral * t;
    // Near or past the turn's centre the angle would run toward 90 degrees or flip sign, so the
    // plain steer angle is kept.
    if (reach < kMinAckermannReach * wheelbase) return steerDegrees;
    const float full = std::atan(wheelbase * t / reach) * Mathf::Rad2Deg;
    return steerDegrees + share * (full - steerDegrees);
}

void AirControl(Rigidbody& body, float stability, float levelRate, float dt) {
    const Vector3 up = body.transform().up();
    const Vector3 w = body.angularVelocity();
    const Vector3 yaw = up * Vector3::Dot(w, up);
    // The turn that brings the body's up to the world's: about up × world up.
    const Vector3 level = Vector3::Cross(up, Vector3::up) * levelRate;
    // Exponential decay gives the same result over a given time however it is cut into steps; spin
    // about the car's up axis is left out of it.
    const float keep = std::exp(-stability * dt);
    body.SetAngularVelocity(yaw + level + (w - yaw - level) * keep);
}

// Full up to the top speed, then fading to nothing over the margin: with 200 km/h and 0.1 it is
// 0.5 at 210 and 0 from 220. Without a top speed there is no limit.
float NitroShare(float speedKmh, float topSpeedKmh, float margin) {
    if (topSpeedKmh <= 0.0f) return 1.0f;
    const float span = std::max(topSpeedKmh * margin, 1e-3f);
    return std::clamp((topSpeedKmh + span - speedKmh) / span, 0.0f, 1.0f);
}

}  // namespace smk::CarAssists
