/*
 * Turns finger input on the on-screen controls into the values the player's car reads. A change of
 * mode or car runs CheckController, which resets the whole set and then applies the current mode's
 * layout. While the controls are on, each FixedUpdate applies that layout again, samples the
 * controls into this object's fields and copies them to the shared record. The layout must come
 * first, because it also sets gyroInput. canUseNos goes the other way: Feed takes it from the car,
 * and the next layout uses it to show or hide nitro.
 */
#include "hud/TouchControls.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "hud/JoystickControl.h"
#include "hud/SteeringWheelControl.h"
#include "hud/TouchControlButton.h"
#include "vehicle/CarController.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

TouchControls* TouchControls::instance = nullptr;

namespace {
using Mode = VehicleSettings::MobileController;

// A button that is not assigned reads as 0, so a scene may leave some out.
float Read(const Ref<TouchControlButton>& b) { return b ? b->input : 0.0f; }

void Show(Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
// A control that is not assigned counts as not hidden, so a false result does not prove that it is
// there.
bool Hidden(Component* c) { return c && !c->gameObject().activeSelf(); }
}  // namespace

void TouchControls::Awake() {
    instance = this;
    // OnEnable subscribes through settingsInstance, so it has to be set here first.
    settingsInstance = &VehicleSettings::Of(engine());
    mobileInputs = &TouchInputRecord::Of(engine());
    Publish();
}

void TouchControls::OnDestroy() {
    // If a newer TouchControls has taken over the pointer, destroying this one must not clear it.
    if (instance == this) instance = nullptr;
}

void TouchControls::OnEnable() {
    // The control set follows the mode and the car: either may change in the middle of a drive.
    modeSub_ = settingsInstance->controllerChanged.Subscribe([this] { CheckController(); });
    carSub_ = VehicleRegistry::Of(engine()).playerVehicleChanged.Subscribe([this] { CheckController(); });
}

void TouchControls::OnDisable() {
    // Both subscriptions are made again in OnEnable, so turning the object off and on leaves one
    // of each.
    settingsInstance->controllerChanged.Unsubscribe(modeSub_);
    VehicleRegistry::Of(engine()).playerVehicleChanged.Unsubscribe(carSub_);
}

void TouchControls::Start() {
    // A layout pass first, so the brake's place is where the screen shows it.
    if (brakeButton) {
        RectTransform::Of(brakeButton->gameObject()).ScreenRect();
        // Taken before CheckController, since the tilt layout moves the brake and BrakeBack would
        // then return it to the wrong place.
        orgBrakeButtonPos = brakeButton->transform().position();
    }
    CheckController();
}

void TouchControls::CheckController() {
    // With no player car the set stays as it is; playerVehicleChanged brings the check back here.
    if (!VehicleRegistry::Of(engine()).playerVehicle()) return;
    const bool on = settingsInstance->mobileControllerEnabled();
    if (on) {
        // Every layout starts from the brake's own place; the tilt layout moves it again.
        BrakeBack();
        // Everything shared is shown first and the layout then hides what its mode does not use,
        // so nothing stays hidden from the mode before.
        for (auto* b : {gasButton.Get(), leftButton.Get(), rightButton.Get(), brakeButton.Get(), handbrakeButton.Get()})
            Show(b, true);
        Show(steeringWheel.Get(), true);
        if (canUseNos) {
            Show(NOSButton.Get(), true);
            Show(NOSButtonSteeringWheel.Get(), true);
        }
        Show(joystick.Get(), true);
        // The mode's own layout tidies the rest away at once rather than a step later.
        UpdateMobileInputLayout();
        return;
    }
    for (auto* b : {gasButton.Get(), gradualGasButton.Get(), leftButton.Get(), rightButton.Get(), brakeButton.Get(),
                    handbrakeButton.Get(), NOSButton.Get(), NOSButtonSteeringWheel.Get()})
        Show(b, false);
    Show(steeringWheel.Get(), false);
    if (gearButton) gearButton->SetActive(false);
    Show(joystick.Get(), false);
}

void TouchControls::FixedUpdate() {
    if (!settingsInstance->mobileControllerEnabled()) return;
    // Keep this order: the layout sets or clears gyroInput, and Feed adds it to what ReadControls
    // has just sampled.
    UpdateMobileInputLayout();
    ReadControls();
    Feed();
}

void TouchControls::ReadControls() {
    const Mode mode = settingsInstance->mobileController();
    // The two gas buttons add up, so holding both gives 2; nothing is clamped here.
    throttleInput = Read(gasButton) + Read(gradualGasButton);
    brakeInput = Read(brakeButton);
    leftInput = Read(leftButton);
    rightInput = Read(rightButton);
    handbrakeInput = Read(handbrakeButton);
    boostInput = Read(NOSButton) + Read(NOSButtonSteeringWheel);
    // The wheel and the stick count only in their own mode; otherwise their field is set to 0, so
    // an old value cannot leak into the steering sum.
    steeringWheelInput = mode == Mode::SteeringWheel && steeringWheel ? steeringWheel->input : 0.0f;
    joystickInput = mode == Mode::Joystick && joystick ? joystick->horizontalInput() : 0.0f;
}

void TouchControls::Feed() {
    CarController* car = VehicleRegistry::Of(engine()).playerVehicle();
    if (!car) return;
    // Read after this step's layout, so a car with or without nitro changes the buttons one step
    // later.
    canUseNos = car->useNOS;
    mobileInputs->throttleInput = throttleInput;
    mobileInputs->brakeInput = brakeInput;
    // Left and right together cancel; the car clamps the sum of every steering source.
    mobileInputs->steerInput = rightInput - leftInput + steeringWheelInput + gyroInput + joystickInput;
    mobileInputs->handbrakeInput = handbrakeInput;
    mobileInputs->boostInput = boostInput;
}

void TouchControls::UpdateMobileInputLayout() {
    switch (settingsInstance->mobileController()) {
        case Mode::TouchScreen: LayoutTouchScreen(); break;
        case Mode::Gyro: LayoutGyro(); break;
        case Mode::SteeringWheel: LayoutSteeringWheel(); break;
        case Mode::Joystick: LayoutJoystick(); break;
    }
}

void TouchControls::TiltOff() {
    accelerometerOn_ = false;
    // Without this the last tilt would stay in the steering sum after the mode changes.
    gyroInput = 0.0f;
}

void TouchControls::WheelOff() {
    if (steeringWheel && !Hidden(steeringWheel.Get())) Show(steeringWheel.Get(), false);
    if (NOSButtonSteeringWheel && !Hidden(NOSButtonSteeringWheel.Get())) Show(NOSButtonSteeringWheel.Get(), false);
}

void TouchControls::NitroPerCar() { Show(NOSButton.Get(), canUseNos); }

void TouchControls::BrakeBack() {
    if (brakeButton) brakeButton->transform().SetPosition(orgBrakeButtonPos);
}

void TouchControls::LayoutTouchScreen() {
    TiltOff();
    WheelOff();
    NitroPerCar();
    Show(joystick.Get(), false);
    // A hidden left button means another layout was up, perhaps the tilt one with the brake in
    // this spot, so the brake goes home before the button returns.
    if (Hidden(leftButton.Get())) {
        BrakeBack();
        Show(leftButton.Get(), true);
    }
    Show(rightButton.Get(), true);
}

void TouchControls::LayoutGyro() {
    accelerometerOn_ = true;
    // A tilt of 0.3 with a sensitivity of 2 steers by 0.6.
    gyroInput = engine().input().GetAxis(kTiltAxis) * settingsInstance->gyroSensitivity;
    // With no steering buttons, the brake takes the left button's place under the left thumb.
    if (brakeButton && leftButton) brakeButton->transform().SetPosition(leftButton->transform().position());
    WheelOff();
    NitroPerCar();
    Show(joystick.Get(), false);
    Show(leftButton.Get(), false);
    Show(rightButton.Get(), false);
}

void TouchControls::LayoutSteeringWheel() {
    TiltOff();
    if (steeringWheel && Hidden(steeringWheel.Get())) {
        Show(steeringWheel.Get(), true);
        BrakeBack();
    }
    // The wheel layout has its own nitro button, so the common one is hidden even when the car has
    // nitro.
    Show(NOSButtonSteeringWheel.Get(), canUseNos);
    Show(NOSButton.Get(), false);
    Show(joystick.Get(), false);
    Show(leftButton.Get(), false);
    Show(rightButton.Get(), false);
}

void TouchControls::LayoutJoystick() {
    TiltOff();
    WheelOff();
    NitroPerCar();
    // The brake is put back only on the step that brings the stick up, not on every step.
    if (joystick && Hidden(joystick.Get())) {
        Show(joystick.Get(), true);
        BrakeBack();
    }
    Show(leftButton.Get(), false);
    Show(rightButton.Get(), false);
}

void TouchControls::Publish() {
    auto& in = engine().inspector();
    in.Publish("hud.throttle", this, [this] { return InspectValue{static_cast<double>(throttleInput)}; });
    in.Publish("hud.brake", this, [this] { return InspectValue{static_cast<double>(brakeInput)}; });
    // The same sum as in Feed; a new steering source has to be added in both places.
    in.Publish("hud.steer", this, [this] {
        return InspectValue{static_cast<double>(rightInput - leftInput + steeringWheelInput + gyroInput + joystickInput)};
    });
    in.Publish("hud.handbrake", this, [this] { return InspectValue{static_cast<double>(handbrakeInput)}; });
    in.Publish("hud.boost", this, [this] { return InspectValue{static_cast<double>(boostInput)}; });
    in.Publish("hud.canUseNos", this, [this] { return InspectValue{canUseNos}; });
}

}  // namespace smk
