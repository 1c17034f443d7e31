#pragma once
// The on-screen driving controls: shows the set that matches the controller mode (touch buttons,
// tilt, steering wheel or stick), reads every control once per physics step and writes the sum
// into the player car's shared touch input record. Idle while the on-screen controller is off.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/core/Component.h"

namespace smk {

class GameObject;
class JoystickControl;
class SteeringWheelControl;
class TouchControlButton;
class TouchInputRecord;
class VehicleSettings;

class TouchControls : public Component {
public:
    // The engine input's axis of the device's sideways tilt (the accelerometer's x, in g).
    static constexpr const char* kTiltAxis = "TiltX";

    static TouchControls* instance;

    VehicleSettings* settingsInstance = nullptr;
    Ref<TouchControlButton> gasButton;
    Ref<TouchControlButton> gradualGasButton;
    Ref<TouchControlButton> brakeButton;
    Ref<TouchControlButton> leftButton;
    Ref<TouchControlButton> rightButton;
    Ref<SteeringWheelControl> steeringWheel;
    Ref<TouchControlButton> handbrakeButton;
    Ref<TouchControlButton> NOSButton;
    Ref<TouchControlButton> NOSButtonSteeringWheel;
    Ref<GameObject> gearButton;
    Ref<JoystickControl> joystick;
    TouchInputRecord* mobileInputs = nullptr;

    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float leftInput = 0.0f;
    float rightInput = 0.0f;
    float steeringWheelInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 1.0f;  // overwritten by the first reading
    float gyroInput = 0.0f;
    float joystickInput = 0.0f;
    bool canUseNos = false;
    Vector3 orgBrakeButtonPos;

    // Whether the tilt layout has the accelerometer switched on.
    bool accelerometerOn() const { return accelerometerOn_; }

    void CheckController();
    void UpdateMobileInputLayout();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReadControls();
    void Feed();
    void TiltOff();
    void WheelOff();
    void NitroPerCar();
    void BrakeBack();
    void LayoutTouchScreen();
    void LayoutGyro();
    void LayoutSteeringWheel();
    void LayoutJoystick();
    void Publish();

    bool accelerometerOn_ = false;
    int modeSub_ = 0;
    int carSub_ = 0;
};

}  // namespace smk
