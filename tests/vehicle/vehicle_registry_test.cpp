// The registry of the package's cars: spawning the player's car from a template makes it the
// player vehicle, controllable with its engine running, raises the change event and publishes its
// readings for the headless runner; a new player car takes the controls from the old one.
#include <gtest/gtest.h>

#include <variant>

#include "engine/resources/Template.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

// The template holds a function, not a finished car: the builder runs with the engine it is given
// and returns the root of a car with the default blueprint.
Template CarTemplate() {
    return Template("Cars/Test", [](Engine& e, GameObject* parent) { return CarBuilder::Build(e, {}, parent).root; });
}

TEST(VehicleRegistry, SpawnsThePlayersCarControllableWithItsEngineRunning) {
    Scene s;
    s.Ground();
    VehicleRegistry& registry = VehicleRegistry::Of(s.engine);
    int changes = 0;
    // Subscribed before the spawn so the change it raises is counted.
    registry.playerVehicleChanged.Subscribe([&] { ++changes; });
    const Template tpl = CarTemplate();
    const Quaternion heading = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    CarController* car = registry.SpawnPlayerVehicle(tpl, {3.0f, 1.0f, 4.0f}, heading);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(registry.playerVehicle(), car);
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_EQ(changes, 1);
    // An exact comparison works because no step has run since the spawn, so gravity has not yet
    // moved the car.
    EXPECT_EQ(car->transform().position(), Vector3(3.0f, 1.0f, 4.0f));
    EXPECT_EQ(registry.Vehicles().size(), 1u);
}

TEST(VehicleRegistry, ANewPlayerCarTakesTheControlsAndADestroyedOneLeavesNoPlayer) {
    Scene s;
    VehicleRegistry& registry = VehicleRegistry::Of(s.engine);
    const Template tpl = CarTemplate();
    CarController* first = registry.SpawnPlayerVehicle(tpl, Vector3::zero, Quaternion::identity);
    CarController* second = registry.SpawnPlayerVehicle(tpl, {10.0f, 0.0f, 0.0f}, Quaternion::identity);
    // Losing the controls does not remove the first car: both remain registered.
    EXPECT_FALSE(first->canControl);
    EXPECT_TRUE(second->canControl);
    EXPECT_EQ(registry.Vehicles().size(), 2u);
    // Counting starts after both spawns, so the one change expected below comes from the
    // destruction alone.
    int changes = 0;
    registry.playerVehicleChanged.Subscribe([&] { ++changes; });
    registry.DestroyVehicle(second);
    // The checks come after a step, so a removal completed during that step is covered too.
    s.Steps(1);
    EXPECT_EQ(registry.playerVehicle(), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(registry.Vehicles().size(), 1u);
    // The first car was still registered but was not made the player again on its own. Registering
    // it with both flags false leaves it without controls and with its engine off; SetControllable
    // then acts on the current player car.
    registry.RegisterPlayerVehicle(first, false, false);
    EXPECT_FALSE(first->canControl);
    EXPECT_FALSE(first->engineRunning);
    registry.SetControllable(true);
    EXPECT_TRUE(first->canControl);
}

TEST(VehicleRegistry, PublishesThePlayerCarsReadingsForTheHeadlessRunner) {
    Scene s;
    s.Ground();
    VehicleRegistry& registry = VehicleRegistry::Of(s.engine);
    const Template tpl = CarTemplate();
    // A scene value of the same name is replaced once a player car registers.
    s.engine.inspector().Publish("car.speed", nullptr, [] { return InspectValue{-1.0}; });
    CarController* car = registry.SpawnPlayerVehicle(tpl, {0.0f, 0.05f, 0.0f}, Quaternion::identity);
    // With player control off, the car has to be driven by the inputs held through
    // HeldDriverInputs.
    car->canControl = false;
    s.Seconds(0.5);
    for (int i = 0; i < 100; ++i) {
        HeldDriverInputs::On(*car).value.throttle = 1.0f;
        s.Steps(1);
    }
    Inspector& in = s.engine.inspector();
    for (const char* name : {"car.position", "car.speed", "car.driftAngle", "car.drifting", "car.onRoad",
                             "car.grounded", "car.gear", "car.rpm"}) {
        EXPECT_TRUE(in.Read(name).has_value()) << name;
    }
    // std::get throws if a reading was published with another type, so these lines also fix the
    // types: double for the speed, long long for the gear.
    EXPECT_NEAR(std::get<double>(*in.Read("car.speed")), car->speed(), 1e-3);
    // Above 10 shows that the car really drove off, and rules out the -1 published by the scene.
    EXPECT_GT(std::get<double>(*in.Read("car.speed")), 10.0);
    EXPECT_EQ(std::get<Vector3>(*in.Read("car.position")), car->transform().position());
    EXPECT_TRUE(std::get<bool>(*in.Read("car.onRoad")));
    EXPECT_TRUE(std::get<bool>(*in.Read("car.grounded")));
    EXPECT_GE(std::get<long long>(*in.Read("car.gear")), 1);
    // The readings must go with the car at once, without a step in between. The scene's earlier
    // car.speed does not come back either.
    s.engine.DestroyImmediate(&car->gameObject());
    EXPECT_FALSE(in.Read("car.speed").has_value());
}

TEST(VehicleRegistry, ATemplateWithoutACarBuildsNothing) {
    Scene s;
    const Template empty("Cars/Empty", [](Engine& e, GameObject* parent) { return e.CreateObject("Nothing", parent); });
    EXPECT_EQ(VehicleRegistry::Of(s.engine).SpawnPlayerVehicle(empty, Vector3::zero, Quaternion::identity), nullptr);
    // Returning null is not enough: the object the template built must be gone from the scene as
    // well.
    EXPECT_EQ(s.engine.Find("Nothing"), nullptr);
}

}  // namespace
}  // namespace smk
