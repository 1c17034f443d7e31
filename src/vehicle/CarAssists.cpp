#include "vehicle/CarAssists.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/WheelCollider.h"

namespace smk::CarAssists {

float AbsBrake(const WheelCollider& wheel, float footBrake, bool& active) {
    if (footBrake <= 0.0f || !wheel.isGrounded()) return footBrake;
    float allowed = footBrake;
    const float hold = kAbsGripShare * wheel.radius * wheel.forwardFriction.Peak() * wheel.lastHit().force;
    if (allowed > hold) allowed = hold;
    if (wheel.lastHit().forwardSlip < kAbsLockSlip) allowed *= kAbsRelease;
    if (allowed < footBrake) active = true;
    return allowed;
}

float TcsShare(const WheelCollider& wheel, float motorTorque, bool& active) {
    if (!wheel.isGrounded() || motorTorque == 0.0f) return 1.0f;
    const float slip = wheel.lastHit().forwardSlip;
    // Only a wheel spinning the way it is driven.
    if ((motorTorque > 0.0f && slip > kTcsSlip) || (motorTorque < 0.0f && slip < -kTcsSlip)) {
        active = true;
        return kTcsCut;
    }
    return 1.0f;
}

float TargetYawRate(float forwardSpeed, float steerDegrees, float wheelbase) {
    if (wheelbase <= 0.0f) return 0.0f;
    const float rate = forwardSpeed * std::tan(steerDegrees * Mathf::Deg2Rad) / wheelbase;
    const float v = std::fabs(forwardSpeed);
    if (v < 1.0f) return rate;
    const float cap = kMaxHelperLateralAccel / v;
    return std::clamp(rate, -cap, cap);
}

void SteerHelperLinear(Rigidbody& body, const Vector3& up, float yawStepDegrees, float strength) {
    if (strength <= 0.0f || std::fabs(yawStepDegrees) > kMaxHelperYawStep) return;
    const Vector3 v = body.velocity();
    const Vector3 vertical = up * Vector3::Dot(v, up);
    const Vector3 planar = v - vertical;
    body.SetVelocity(Quaternion::AngleAxis(yawStepDegrees * strength, up) * planar + vertical);
}

void SteerHelperAngular(Rigidbody& body, const Vector3& up, float targetYawRate, float strength, float dt) {
    if (strength <= 0.0f) return;
    const Vector3 w = body.angularVelocity();
    const float yawRate = Vector3::Dot(w, up);
    const float share = std::clamp(strength * kAngularHelperRate * dt, 0.0f, 1.0f);
    body.SetAngularVelocity(w + up * ((targetYawRate - yawRate) * share));
}

bool EspBrakes(const CarWheel& wheel, float yawRate, float targetYawRate) {
    if (std::fabs(yawRate - targetYawRate) <= kEspThreshold) return false;
    const bool oversteer = std::fabs(yawRate) > std::fabs(targetYawRate);
    const bool turningRight = (oversteer ? yawRate : targetYawRate) > 0.0f;
    const bool outside = turningRight ? wheel.left : !wheel.left;
    return oversteer ? (wheel.front && outside) : (!wheel.front && !outside);
}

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
        if (!l || !r) continue;
        const float stiffness = front ? frontStiffness : rearStiffness;
        const float force =
            (l->compression() * l->suspensionDistance - r->compression() * r->suspensionDistance) * stiffness;
        if (l->isGrounded()) body.AddForceAtPosition(up * force, l->mountPoint());
        if (r->isGrounded()) body.AddForceAtPosition(up * -force, r->mountPoint());
    }
}

void Aerodynamics(Rigidbody& body, const Vector3& up, float drag, float downforce, float forwardSpeed) {
    const Vector3 v = body.velocity();
    const float speed = v.Magnitude();
    if (speed <= 0.0f) return;
    body.AddForce(v * (-drag * speed));
    if (downforce > 0.0f) body.AddForce(up * (-downforce * forwardSpeed * forwardSpeed));
}

}  // namespace smk::CarAssists
