/*
 * Turns steering and throttle values into wheel collider settings, and copies the simulated wheel
 * poses onto the visible meshes. Start has to run before Move, since currentTorque is 0 until then
 * and the wheels would get no drive.
 */
#include "ai/VehiclePhysics.h"

#include "ai/CarAI.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/WheelCollider.h"

namespace smk {

void VehiclePhysics::Start() {
    body = GetComponent<Rigidbody>();
    if (body && COM) body->SetCenterOfMass(COM->transform().localPosition());
    ai = GetComponent<CarAI>();
    currentTorque = FullTorqueOverAllWheels * kTorqueShare;
}

void VehiclePhysics::Update() {
    // Collider i places mesh i, so both lists need the same order; extra entries in the longer one
    // are ignored.
    for (size_t i = 0; i < WheelColliders.size() && i < WheelMeshes.size(); ++i) {
        if (!WheelColliders[i] || !WheelMeshes[i]) continue;
        Vector3 p;
        Quaternion q;
        WheelColliders[i]->GetWorldPose(p, q);
        WheelMeshes[i]->transform().SetPositionAndRotation(p, q);
    }
}

void VehiclePhysics::Move(float steering, float acceleration) {
    ApplySteeringAngle(steering);
    ApplyDrive(acceleration);
}

void VehiclePhysics::ApplySteeringAngle(float steeringAngle) {
    for (auto& w : SteeringWheels)
        if (w) w->steerAngle = MaximumSteerAngle * steeringAngle;
}

float VehiclePhysics::WheelTorqueAt(float speedKmh, float acceleration) const {
    if (MotorWheels.empty() || speedKmh >= Topspeed) return 0.f;
    // With a full torque of 1000, currentTorque is 500, so four driven wheels at throttle 0.5 get
    // 62.5 each. The test above also keeps an empty list from dividing by zero.
    return currentTorque / static_cast<float>(MotorWheels.size()) * acceleration;
}

void VehiclePhysics::ApplyDrive(float acceleration) {
    // Magnitude has no sign, so the top speed limits reversing too; 50 m/s reads as 180 km/h.
    const float speed = body ? body->velocity().Magnitude() * kMsToKmh : 0.f;
    const float torque = WheelTorqueAt(speed, acceleration);
    for (auto& w : MotorWheels) {
        if (!w) continue;
        w->motorTorque = torque;
        w->brakeTorque = 0.f;
    }
}

}  // namespace smk
