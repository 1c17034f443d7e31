// The car's handling setup: grip or drift from the saved "_Grip" key (drift when absent), the
// shared ground-friction table's road and off-road entries, the steering, the helpers overridden
// in grip mode, the scene manager told of the mode, and another player's car online never
// touching any of it.
#include <gtest/gtest.h>

#include "core/SavedStateKeys.h"
#include "engine/net/rooms/NetworkView.h"
#include "vehicle_setup_scene.h"

namespace smk {
namespace {

using namespace setup_test;
using Steering = SetupBehaviour::SteeringType;

// Each test builds a fresh Scene, steps it so the car is running, then reads the outcome from the
// car's own components, from the VehicleSettings held for that engine, or from the fake scene
// manager. Road and OffRoad return references into the settings' groundMaterials, entries 0 and 1,
// so a read made after a mode switch sees the new numbers. The saved key and the manager, where a
// test uses them, are put in place before the car is built. Some tests let the car pick its mode
// from the store, and others force it with OverrideBehaviourIndex after the first step.
const GroundMaterialFrictions& Road(Scene& s) { return VehicleSettings::Of(s.engine).groundMaterials[0]; }
const GroundMaterialFrictions& OffRoad(Scene& s) { return VehicleSettings::Of(s.engine).groundMaterials[1]; }

TEST(SetupBehaviour, ACarWithoutAStoredGripKeyDrivesInDriftModeWithLowSideGripOnTheRoad) {
    Scene s;
    test::FakeSceneManager* manager = s.Manager();
    GameObject* car = s.Car("Kestrel");
    // The test makes no call of its own to apply a mode: with nothing in the fresh store, one step
    // is enough for the default to reach the table, the preset index and the manager.
    s.Steps(1);
    const SetupBehaviour* setup = car->GetComponent<SetupBehaviour>();
    EXPECT_EQ(setup->BehaviourIndex, SetupBehaviour::kDrift);
    EXPECT_FLOAT_EQ(Road(s).forwardStiffness, 3.0f);
    EXPECT_FLOAT_EQ(Road(s).sidewaysStiffness, 0.5f);
    EXPECT_FLOAT_EQ(Road(s).damp, 0.8f);
    EXPECT_FLOAT_EQ(Road(s).slip, 0.3f);
    EXPECT_EQ(VehicleSettings::Of(s.engine).behaviorSelectedIndex(), SetupBehaviour::kDrift);
    EXPECT_EQ(manager->selectedBehaviorIndex, SetupBehaviour::kDrift);
    EXPECT_EQ(manager->gripIndex, SetupBehaviour::kDrift);
}

TEST(SetupBehaviour, AStoredGripKeyGivesGripMode) {
    Scene s;
    // The key is built from the car's name, so it must match the name given to Car below; under
    // another name the setup would find nothing and stay in drift.
    s.store->SetInt(SavedStateKeys::CarKey("Ronin", SavedStateKeys::kGripSuffix), SavedStateKeys::kGripModeGrip);
    test::FakeSceneManager* manager = s.Manager();
    GameObject* car = s.Car("Ronin");
    s.Steps(1);
    EXPECT_EQ(car->GetComponent<SetupBehaviour>()->BehaviourIndex, SetupBehaviour::kGrip);
    EXPECT_FLOAT_EQ(Road(s).sidewaysStiffness, 2.0f);
    EXPECT_FLOAT_EQ(Road(s).slip, 0.4f);
    EXPECT_EQ(manager->gripIndex, SetupBehaviour::kGrip);
    EXPECT_EQ(VehicleSettings::Of(s.engine).behaviorSelectedIndex(), SetupBehaviour::kGrip);
}

// One row: the car's off-road flag, the mode forced on it and the two stiffnesses expected in
// entry 1. Damp and slip are left out because they are 1.0 and 0.01 in every case.
struct OffRoadCase {
    bool offroadCar;
    int mode;
    float forward;
    float sideways;
};
class OffRoadEntry : public ::testing::TestWithParam<OffRoadCase> {};

TEST_P(OffRoadEntry, TakesTheOffRoadCarsGripOnlyInGripMode) {
    Scene s;
    // The flag is set in the callback, before the components wake, so the setup never runs with
    // the default value first.
    GameObject* car = s.Car(
        "Dune", [&](GameObject& root) { root.GetComponent<SetupBehaviour>()->IsOfforad = GetParam().offroadCar; });
    s.Steps(1);
    car->GetComponent<SetupBehaviour>()->OverrideBehaviourIndex(GetParam().mode);
    EXPECT_FLOAT_EQ(OffRoad(s).forwardStiffness, GetParam().forward);
    EXPECT_FLOAT_EQ(OffRoad(s).sidewaysStiffness, GetParam().sideways);
    EXPECT_FLOAT_EQ(OffRoad(s).damp, 1.0f);
    EXPECT_FLOAT_EQ(OffRoad(s).slip, 0.01f);
}

// Only the off-road car in grip mode gets 2.5 and 1.5. The other three rows share 0.8 and 0.4, so
// neither the flag nor the mode is enough alone.
INSTANTIATE_TEST_SUITE_P(Cases, OffRoadEntry,
                         ::testing::Values(OffRoadCase{true, SetupBehaviour::kGrip, 2.5f, 1.5f},
                                           OffRoadCase{true, SetupBehaviour::kDrift, 0.8f, 0.4f},
                                           OffRoadCase{false, SetupBehaviour::kGrip, 0.8f, 0.4f},
                                           OffRoadCase{false, SetupBehaviour::kDrift, 0.8f, 0.4f}));

struct SteeringCase {
    Steering type;
    int mode;
    float angle;
};
class SteeringRange : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(SteeringRange, DependsOnTheSteeringTypeInDriftModeOnly) {
    Scene s;
    GameObject* car =
        s.Car("Mako", [&](GameObject& root) { root.GetComponent<SetupBehaviour>()->steeringType = GetParam().type; });
    s.Steps(1);
    // No step follows, so the override has to write the steering values to the controller at once.
    car->GetComponent<SetupBehaviour>()->OverrideBehaviourIndex(GetParam().mode);
    const CarController* c = car->GetComponent<CarController>();
    EXPECT_FLOAT_EQ(c->steerAngle, GetParam().angle);
    EXPECT_FLOAT_EQ(c->steeringSensitivity, 1.5f);
    EXPECT_FLOAT_EQ(c->highspeedsteerAngle, 10.0f);
    EXPECT_FLOAT_EQ(c->highspeedsteerAngleAtspeed, 180.0f);
}

// In drift the angle climbs from 40 to 60 with the type. The last row pairs the highest type with
// grip and expects 40 again, so the type has no say there.
INSTANTIATE_TEST_SUITE_P(Cases, SteeringRange,
                         ::testing::Values(SteeringCase{Steering::Normal, SetupBehaviour::kDrift, 40.0f},
                                           SteeringCase{Steering::Medium, SetupBehaviour::kDrift, 50.0f},
                                           SteeringCase{Steering::high, SetupBehaviour::kDrift, 60.0f},
                                           SteeringCase{Steering::high, SetupBehaviour::kGrip, 40.0f}));

TEST(SetupBehaviour, OverridesTheHelpersInGripModeOnlyWhenAskedTo) {
    Scene s;
    GameObject* car = s.Car("Bison", [](GameObject& root) {
        auto* setup = root.GetComponent<SetupBehaviour>();
        setup->overrideBehaviour = true;
        setup->steerHelperLinearVelStrength = 0.7f;
        setup->steerHelperAngularVelStrength = 0.6f;
        setup->tractionHelperStrength = 0.5f;
    });
    s.Steps(1);
    CarController* c = car->GetComponent<CarController>();
    // The expected drift strength is read from the preset table instead of being written as a
    // number, so retuning the preset does not break the test.
    const BehaviourPreset& drift = VehicleSettings::Of(s.engine).behaviorTypes[VehicleSettings::kDriftBehaviour];
    // The override flag is already on here, yet the car still carries the preset's strength: the
    // car's own values must not leak into drift mode.
    EXPECT_FLOAT_EQ(c->steerHelperLinearVelStrength, drift.steerHelperLinearVelStrength);
    car->GetComponent<SetupBehaviour>()->OverrideBehaviourIndex(SetupBehaviour::kGrip);
    EXPECT_FLOAT_EQ(c->steerHelperLinearVelStrength, 0.7f);
    EXPECT_FLOAT_EQ(c->steerHelperAngularVelStrength, 0.6f);
    EXPECT_FLOAT_EQ(c->tractionHelperStrength, 0.5f);
}

TEST(SetupBehaviour, TheInDriveSwitchAppliesNowAndStoresNothing) {
    Scene s;
    test::FakeSceneManager* manager = s.Manager();
    GameObject* car = s.Car("Falcon");
    s.Steps(1);
    // Taken after start-up, so calls made while the car first applied its mode do not count
    // against the switch.
    const int gripCalls = manager->gripCalls;
    car->GetComponent<SetupBehaviour>()->OverrideBehaviourIndex(SetupBehaviour::kGrip);
    EXPECT_FLOAT_EQ(Road(s).sidewaysStiffness, 2.0f);
    EXPECT_EQ(manager->selectedBehaviorIndex, SetupBehaviour::kGrip);
    EXPECT_EQ(manager->gripCalls, gripCalls);  // the switch sets the icon itself
    // No key was stored for this car beforehand, so finding one here would mean that the run had
    // saved the mode.
    EXPECT_FALSE(s.store->HasKey(SavedStateKeys::CarKey("Falcon", SavedStateKeys::kGripSuffix)));
}

TEST(SetupBehaviour, AnotherPlayersCarOnlineNeverChangesTheTableOrTheIcon) {
    Scene s;
    s.engine.services().Set<IRoomClient>(std::make_shared<test::JoinedRoomClient>());
    // Grip is stored on purpose: if the remote car applied it, the road's side stiffness would
    // become 2.0 and the checks below would notice.
    s.store->SetInt(SavedStateKeys::CarKey("Nimbus", SavedStateKeys::kGripSuffix), SavedStateKeys::kGripModeGrip);
    test::FakeSceneManager* manager = s.Manager(true);
    // Read before the car exists, so the comparison covers its waking as well as the step.
    const float before = Road(s).sidewaysStiffness;
    const int presetBefore = VehicleSettings::Of(s.engine).behaviorSelectedIndex();
    s.Car("Nimbus", [](GameObject& root) {
        auto* view = root.AddComponent<NetworkView>();
        view->viewId = 2001;
        view->ownerActor = 2;  // not the local player (actor 1)
        // Scene::Car already ran this lookup before the view was added, so it is run again now
        // that the view is there.
        root.GetComponent<SetupBehaviour>()->GetNecessaryComponents();
    });
    s.Steps(1);
    EXPECT_FLOAT_EQ(Road(s).sidewaysStiffness, before);
    EXPECT_EQ(VehicleSettings::Of(s.engine).behaviorSelectedIndex(), presetBefore);
    EXPECT_EQ(manager->gripCalls, 0);
    // The local player's own car does apply its mode.
    s.Car("Nimbus", [](GameObject& root) {
        auto* view = root.AddComponent<NetworkView>();
        view->viewId = 1001;
        // The name, and with it the stored key, is the same as for the first car. Only the view's
        // id and owner differ, so ownership decides whether the mode is applied.
        view->ownerActor = 1;
        root.GetComponent<SetupBehaviour>()->GetNecessaryComponents();
    });
    s.Steps(1);
    EXPECT_FLOAT_EQ(Road(s).sidewaysStiffness, 2.0f);
    EXPECT_EQ(manager->gripIndex, SetupBehaviour::kGrip);
}

TEST(SetupBehaviour, TheTableIsSharedSoTheModeReachesEveryCar) {
    Scene s;
    s.Ground();
    GameObject* player = s.Car("Kestrel");
    s.Steps(1);
    // Switched before the second car is built, so that car is not there to be told of the change.
    player->GetComponent<SetupBehaviour>()->OverrideBehaviourIndex(SetupBehaviour::kGrip);
    // A car without a setup of its own reads the same table and takes the same preset.
    BuiltCar other = CarBuilder::Build(s.engine, {});
    // Compares addresses, not values: an equal copy would pass a value check but would not carry
    // one car's change to another.
    EXPECT_EQ(&VehicleSettings::Of(s.engine).Ground(0), &Road(s));
    EXPECT_TRUE(other.controller->ESP);  // the grip preset went to every car
}

}  // namespace
}  // namespace smk
