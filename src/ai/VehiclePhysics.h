#pragma once
// The simple drive of a traffic or police car: a steering value turns the steered wheels, a
// throttle value puts torque on the driven wheels up to the car's top speed, and nothing ever
// brakes. It also keeps the visible wheels on their colliders.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class AudioSource;
class CarAI;
class GameObject;
class Rigidbody;
class WheelCollider;

class VehiclePhysics : public Component {
public:
    static constexpr float kMsToKmh = 3.6f;
    static constexpr float kTorqueShare = 0.5f;

    std::vector<Ref<WheelCollider>> WheelColliders;
    std::vector<Ref<WheelCollider>> MotorWheels;
    std::vector<Ref<WheelCollider>> SteeringWheels;
    std::vector<Ref<GameObject>> WheelMeshes;
    float MaximumSteerAngle = 25.f;  // degrees
    float FullTorqueOverAllWheels = 0.f;
    Ref<GameObject> COM;
    Ref<AudioSource> engineSound;
    float Topspeed = 200.f;  // km/h
    Ref<Rigidbody> body;
    float currentTorque = 0.f;
    Ref<CarAI> ai;

    void Move(float steering, float acceleration);
    // Steering in [-1, 1], positive turns right.
    void ApplySteeringAngle(float steeringAngle);
    void ApplyDrive(float acceleration);
    // The torque each driven wheel gets at this speed (km/h) and throttle.
    float WheelTorqueAt(float speedKmh, float acceleration) const;

    void Start() override;
    void Update() override;
};

}  // namespace smk
