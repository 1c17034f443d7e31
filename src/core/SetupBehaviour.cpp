/*
 * Turns a car's handling mode into live settings. Start runs for the local car, reads the stored
 * mode and hands it to Apply, which updates the scene manager and the shared vehicle settings
 * before the car's own fields. OverrideBehaviourIndex goes straight to Apply, without the
 * local-car test.
 */
#include "core/SetupBehaviour.h"

#include "core/CarNameHolder.h"
#include "core/IDrivingSceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/store/ISavedStore.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

void SetupBehaviour::GetNecessaryComponents() {
    view = GetComponent<NetworkView>();
    controller = GetComponent<CarController>();
}

bool SetupBehaviour::IsLocalCar() const {
    const IDrivingSceneManager* manager = engine().FindObjectOfType<IDrivingSceneManager>();
    const IRoomClient* rooms = engine().services().Get<IRoomClient>();
    // The scene manager's answer wins when there is one; otherwise being in a room decides. With
    // neither present the car counts as offline, and therefore local.
    const bool online = manager ? manager->GetMultiplayerActive() : (rooms && rooms->InRoom());
    if (!online) return true;
    const NetworkView* v = view.Get();
    if (!v) v = GetComponent<NetworkView>();
    // Online, a car without a network view is not local, so Start leaves the shared settings
    // alone.
    return v && v->IsMine();
}

void SetupBehaviour::Start() {
    if (!IsLocalCar()) return;
    if (!controller) controller = GetComponent<CarController>();
    const ISavedStore* store = engine().services().Get<ISavedStore>();
    const CarNameHolder* name = GetComponent<CarNameHolder>();
    if (store && name) {
        BehaviourIndex = store->GetInt(SavedStateKeys::CarKey(name->CarName, SavedStateKeys::kGripSuffix),
                                       SavedStateKeys::kGripDefault);
    } else {
        BehaviourIndex = SavedStateKeys::kGripDefault;
    }
    Apply(BehaviourIndex);
    if (IDrivingSceneManager* manager = engine().FindObjectOfType<IDrivingSceneManager>()) {
        manager->SetGripIndex(BehaviourIndex);
    }
}

void SetupBehaviour::OverrideBehaviourIndex(int i) {
    BehaviourIndex = i;
    Apply(i);
}

void SetupBehaviour::Apply(int i) {
    // Any value other than 1 takes the drift steering below, yet the manager and the settings
    // still receive the number unchanged.
    const bool grip = i == kGrip;
    if (IDrivingSceneManager* manager = engine().FindObjectOfType<IDrivingSceneManager>()) {
        manager->SetSelectedBehaviorIndex(i);
    }
    VehicleSettings& settings = VehicleSettings::Of(engine());
    settings.SetBehavior(i);
    settings.ApplyGroundGrip(i, IsOfforad);
    CarController* car = controller.Get();
    // Without a controller the shared settings above have still been changed; just the car's own
    // fields are skipped.
    if (!car) return;
    float steer = kSteerAngleGrip;
    // The steering type counts outside grip mode: Medium gives 50 degrees here, while grip gives
    // 40 whatever the type.
    if (!grip) {
        steer = steeringType == SteeringType::high     ? kSteerAngleHigh
                : steeringType == SteeringType::Medium ? kSteerAngleMedium
                                                       : kSteerAngleNormal;
    }
    car->steerAngle = steer;
    car->steeringSensitivity = kSteeringSensitivity;
    car->highspeedsteerAngle = kHighSpeedSteerAngle;
    car->highspeedsteerAngleAtspeed = kHighSpeedSteerAngleAtSpeed;
    if (grip && overrideBehaviour) {
        car->steerHelperLinearVelStrength = steerHelperLinearVelStrength;
        car->steerHelperAngularVelStrength = steerHelperAngularVelStrength;
        car->tractionHelperStrength = tractionHelperStrength;
    }
}

}  // namespace smk
