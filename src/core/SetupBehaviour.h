#pragma once
// Applies a car's handling mode, grip (1) or drift (2), when the car is created and again on each
// in-drive switch: the vehicle package's handling preset, the shared ground-friction table's road
// and off-road entries, the car's steering and, in grip mode with `overrideBehaviour`, its driving
// helpers. The mode comes from the car's saved "_Grip" key (drift when absent). Online, only the
// local player's own car applies it, as the table is shared by every car of the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CarController;
class NetworkView;

class SetupBehaviour : public Component {
public:
    enum class SteeringType { Normal = 0, Medium = 1, high = 2 };

    static constexpr int kGrip = 1;
    static constexpr int kDrift = 2;
    // The road and off-road grip of each mode are the vehicle package's
    // (VehicleSettings::RoadGrip, OffRoadGrip); the car setup only chooses the mode.
    // Steering.
    static constexpr float kSteerAngleNormal = 40.0f;
    static constexpr float kSteerAngleMedium = 50.0f;
    static constexpr float kSteerAngleHigh = 60.0f;
    static constexpr float kSteerAngleGrip = 40.0f;
    static constexpr float kSteeringSensitivity = 1.5f;
    static constexpr float kHighSpeedSteerAngle = 10.0f;
    static constexpr float kHighSpeedSteerAngleAtSpeed = 180.0f;

    int BehaviourIndex = kDrift;
    bool IsOfforad = false;
    bool overrideBehaviour = false;
    float steerHelperLinearVelStrength = 0.3f;
    float steerHelperAngularVelStrength = 0.25f;
    float tractionHelperStrength = 0.1f;
    SteeringType steeringType = SteeringType::Normal;
    Ref<CarController> controller;
    Ref<NetworkView> view;

    // Applies mode i now (the in-drive grip switch).
    void OverrideBehaviourIndex(int i);
    // Authoring step: takes the car's network view and controller from the car itself.
    void GetNecessaryComponents();

    void Start() override;

private:
    bool IsLocalCar() const;
    void Apply(int i);
};

}  // namespace smk
