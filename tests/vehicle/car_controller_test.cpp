// The car controller on a generic car: its road and ground flags, who drives it, the handbrake,
// nitro, the handling presets, repair, and what its wheels throw up on each ground.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/CarWheelEffects.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle_fakes.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::FakeDirt;
using vehicle_test::Scene;

// One ground to stand on, given by its material's name, and whether the car should call it road.
struct GroundCase {
    const char* material;
    bool road;
};
class GroundFlags : public ::testing::TestWithParam<GroundCase> {};

// The material is a new object for each case and only its name differs, so the name decides the
// result. The car first settles for a second, and being grounded is checked before the road flag:
// a false flag then means the wrong ground, not a car still in the air.
TEST_P(GroundFlags, TheRoadFlagCountsTheFirstAndThirdEntriesOfTheGroundTable) {
    Scene s;
    s.Ground(200.0f, 0.0f, std::make_shared<PhysicsMaterial>(GetParam().material));
    BuiltCar car = s.Car();
    s.Seconds(1.0);
    EXPECT_TRUE(car.controller->isGrounded());
    EXPECT_EQ(car.controller->isOnRoad(), GetParam().road);
}

INSTANTIATE_TEST_SUITE_P(Grounds, GroundFlags,
                         ::testing::Values(GroundCase{"Asphalt", true}, GroundCase{"Concrete", true},
                                           GroundCase{"Dirt", false}, GroundCase{"Grass", false}));

TEST(CarController, AllWheelsGroundedOnlyWithEveryWheelDown) {
    Scene s;
    // A short platform: the car stands with its front wheels past the edge.
    s.Ground(1.5f);
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.6f});
    // A single step is enough for the wheels to find the platform, and leaves the car no time to
    // tip over its edge.
    s.Steps(1);
    EXPECT_FALSE(car.controller->isGrounded());
    EXPECT_TRUE(car.controller->anyWheelGrounded());
    EXPECT_FALSE(car.controller->isOnRoad() && !car.controller->anyWheelGrounded());
}

// Both halves of the rule are needed: the body collider lies on the vehicle layer and each wheel's
// ground mask leaves that layer out. If either were missing, a wheel could take the car's own body
// for the ground.
TEST(CarController, PutsTheWholeCarOnTheVehicleLayerSoItsWheelsSeePastIt) {
    Scene s;
    BuiltCar car = s.Car();
    s.Steps(1);
    const int layer = VehicleSettings::Of(s.engine).vehicleLayer;
    EXPECT_EQ(PhysicsWorld::Of(s.engine).layers().LayerToName(layer), VehicleSettings::kVehicleLayerName);
    for (WheelCollider* w : car.wheels) {
        EXPECT_EQ(w->gameObject().layer(), layer);
        EXPECT_FALSE(w->groundMask.Contains(layer));
    }
    EXPECT_EQ(car.root->Find("Body Collider")->layer(), layer);
}

// The player's throttle axis is held at 1 from start to end, so each change in what the car
// receives comes from `canControl` or from the input source, not from the axis.
TEST(CarController, TakesThePlayersInputsOnlyWhileControllableAndNotDrivenByAnotherController) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    s.engine.input().SetAxis(vehicle_input::kThrottle, 1.0f);
    s.Seconds(1.0);
    EXPECT_LT(car.controller->speed(), 1.0f);
    car.controller->canControl = true;
    s.Seconds(1.0);
    EXPECT_GT(car.controller->speed(), 10.0f);
    EXPECT_FLOAT_EQ(car.controller->inputs().throttle, 1.0f);
    // Another source takes the car over: the player's throttle no longer reaches it.
    HeldDriverInputs& held = HeldDriverInputs::On(*car.controller);
    // The held inputs start at zero, so a throttle of 0 here shows that they are read in place of
    // the player's. The step is needed because the controller takes its inputs while stepping.
    s.Steps(1);
    EXPECT_EQ(car.controller->inputSource(), &held);
    EXPECT_FLOAT_EQ(car.controller->inputs().throttle, 0.0f);
    // Given back, the player's controls drive it again.
    held.SetEnabled(false);
    s.Steps(1);
    EXPECT_EQ(car.controller->inputSource(), nullptr);
    EXPECT_FLOAT_EQ(car.controller->inputs().throttle, 1.0f);
}

// Wheels 0 and 1 are the front pair, 2 and 3 the rear. The car is brought up to speed first, as at
// a standstill all four would read zero and the front pair could not be told from the locked one.
// The rear must stop completely, not just slow down.
TEST(CarController, TheHandbrakeLocksTheRearWheelsOnly) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    s.Seconds(0.5);
    s.AccelerateTo(*car.controller, 60.0f);
    HeldDriverInputs::On(*car.controller).value.handbrake = 1.0f;
    s.Seconds(0.3);
    EXPECT_GT(std::fabs(car.wheels[0]->rpm()), 100.0f);
    EXPECT_GT(std::fabs(car.wheels[1]->rpm()), 100.0f);
    EXPECT_EQ(car.wheels[2]->rpm(), 0.0f);
    EXPECT_EQ(car.wheels[3]->rpm(), 0.0f);
}

TEST(CarController, NitroPullsHarderAndRunsDown) {
    // Each run gets a fresh scene and the same 150 steps at full throttle, so the boost is the
    // only difference between the two. It returns the speed first and the nitro left second.
    auto speedAfter = [](bool boost) {
        Scene s;
        s.Ground();
        BuiltCar car = s.Car();
        s.Seconds(0.5);
        HeldDriverInputs::On(*car.controller).value.boost = boost ? 1.0f : 0.0f;
        for (int i = 0; i < 150; ++i) {
            HeldDriverInputs::On(*car.controller).value.throttle = 1.0f;
            s.Steps(1);
        }
        return std::pair<float, float>(car.controller->speed(), car.controller->NoS);
    };
    const auto [plain, fullTank] = speedAfter(false);
    const auto [boosted, tank] = speedAfter(true);
    EXPECT_GT(boosted, plain + 3.0f);
    // Without boost the tank must still be exactly full: throttle alone uses no nitro.
    EXPECT_FLOAT_EQ(fullTank, CarController::kMaxNitro);
    EXPECT_LT(tank, CarController::kMaxNitro);
}

// No step runs in this test. The preset chosen beforehand is taken while the car is built, and the
// later choice reaches the existing car within the SetBehavior() call. Strengths are compared with
// the preset table rather than with fixed numbers, so retuning a preset does not break the test.
TEST(CarController, TakesTheChosenHandlingPresetNowAndOnEveryChange) {
    Scene s;
    VehicleSettings& settings = VehicleSettings::Of(s.engine);
    settings.SetBehavior(VehicleSettings::kGripBehaviour);
    BuiltCar car = s.Car();
    EXPECT_TRUE(car.controller->ESP);
    EXPECT_FLOAT_EQ(car.controller->steerHelperLinearVelStrength,
                    settings.behaviorTypes[VehicleSettings::kGripBehaviour].steerHelperLinearVelStrength);
    settings.SetBehavior(VehicleSettings::kDriftBehaviour);
    EXPECT_FALSE(car.controller->ESP);
    EXPECT_TRUE(car.controller->counterSteering);
    EXPECT_FLOAT_EQ(car.controller->handbrakeYawAssist,
                    settings.behaviorTypes[VehicleSettings::kDriftBehaviour].handbrakeYawAssist);
}

// The state set before the build is checked after one step, but later changes must show as soon as
// SetWeatherHeadlights() returns.
TEST(CarController, TheLowBeamsFollowTheWeatherFromTheStartAndOnEveryChange) {
    Scene s;
    VehicleSettings& settings = VehicleSettings::Of(s.engine);
    settings.SetWeatherHeadlights(true);
    BuiltCar car = s.Car();
    s.Steps(1);
    EXPECT_TRUE(car.controller->lowBeamHeadLightsOn);
    settings.SetWeatherHeadlights(false);
    EXPECT_FALSE(car.controller->lowBeamHeadLightsOn);
    settings.SetWeatherHeadlights(true);
    EXPECT_TRUE(car.controller->lowBeamHeadLightsOn);
}

TEST(CarController, InTheAirTheBodysRollAndPitchSpinDieAwayButNotItsTurn) {
    Scene s;
    // From 200 m up, a second of falling covers only about 5 m, so no wheel can touch anything
    // during the test.
    BuiltCar car = s.Car({}, {0.0f, 200.0f, 0.0f});
    s.Steps(1);
    Rigidbody* body = car.controller->rigidbody();
    body->SetAngularDrag(0.0f);  // only the controller's own damping is looked at here
    body->SetAngularVelocity({1.0f, 1.0f, 0.5f});
    s.Seconds(1.0);
    const Vector3 w = body->angularVelocity();
    // The spin is split along the car's own up axis, since the body has tilted by now and the
    // world's up would mix turn with tumble. At the start, with the car level, {1, 1, 0.5} gives a
    // yaw of 1 and a tumble of sqrt(1 + 0.25), about 1.12; the tumble must fall below 0.5 while
    // the yaw stays above it.
    const Vector3 up = car.root->transform().up();
    const float yaw = Vector3::Dot(w, up);
    const float tumble = (w - up * yaw).Magnitude();
    EXPECT_FALSE(car.controller->anyWheelGrounded());
    EXPECT_LT(tumble, 0.5f);
    EXPECT_GT(std::fabs(yaw), 0.5f);
}

TEST(CarController, RepairFillsItUpAndTellsTheCar) {
    Scene s;
    BuiltCar car = s.Car();
    int repairs = 0;
    car.controller->repaired.Subscribe([&] { ++repairs; });
    // Nitro, fuel and engine are all spoiled first, so none of the checks below can pass on a
    // value that Repair() left alone.
    car.controller->NoS = 10.0f;
    car.controller->fuelTank = 0.0f;
    car.controller->KillEngine();
    car.controller->Repair();
    EXPECT_EQ(repairs, 1);
    EXPECT_FLOAT_EQ(car.controller->NoS, CarController::kMaxNitro);
    EXPECT_FLOAT_EQ(car.controller->fuelTank, car.controller->fuelTankCapacity);
    EXPECT_TRUE(car.controller->engineRunning);
}

TEST(CarController, SpinningWheelsThrowUpTheirGroundAndDirtyTheCarOffRoad) {
    Scene s;
    s.Ground(200.0f, 0.0f, std::make_shared<PhysicsMaterial>("Dirt"));
    FakeDirt* dirt = nullptr;
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.0f}, 0.0f, [&](GameObject& root) {
        dirt = root.AddComponent<FakeDirt>();
        for (int i = 0; i < 4; ++i) {
            GameObject* p = s.engine.CreateObject("Ground Particles", &root);
            auto* ps = p->AddComponent<ParticleSystem>();
            // Without this the particles could start by themselves, and the emission checked at
            // the end would prove nothing about wheel slip.
            ps->main.playOnAwake = false;
            root.GetComponent<CarController>()->wheels[static_cast<size_t>(i)].groundParticles = ps;
        }
    });
    s.Seconds(1.0);
    // A second of standing on dirt leaves the car clean: the dirt comes from slipping, not from
    // the ground alone.
    EXPECT_EQ(dirt->dirt, 0.0f);
    // Full throttle from standstill on dirt spins the driven (rear) wheels.
    const VehicleSettings& settings = VehicleSettings::Of(s.engine);
    int slippingSteps = 0;
    float expected = 0.0f;
    for (int i = 0; i < 50; ++i) {
        HeldDriverInputs::On(*car.controller).value.throttle = 1.0f;
        s.Steps(1);
        for (const CarWheel& w : car.controller->wheels) {
            // The expected dirt is added up alongside the car's, 0.02 for each slipping wheel on
            // each step. Two rear wheels slipping for 10 steps would make 10 * 2 * 0.02 = 0.4.
            // Wheels are judged after the step, by the effects' own slip test and the same
            // settings.
            if (CarWheelEffects::Slipping(w, settings)) {
                expected += 0.02f;
                ++slippingSteps;
            }
        }
    }
    // Without a slipping wheel the comparison below would be 0 against 0 and would pass without
    // testing anything.
    EXPECT_GT(slippingSteps, 0);
    EXPECT_NEAR(dirt->dirt, expected, 1e-4f);
    EXPECT_TRUE(car.controller->wheels[2].groundParticles->isEmitting());
}

}  // namespace
}  // namespace smk
