// The chase camera: it takes each new player car as its target, reads the car's own distance and
// height with auto-focus on, follows it from behind, and offers its fixed and cinematic modes only
// while they are switched on.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
#include "vehicle/CarCamera.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle_fakes.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using namespace vehicle_test;

CarCamera* MakeCamera(Scene& s) {
    GameObject* obj = s.engine.CreateObject("Car Camera");
    obj->AddComponent<Camera>();
    return obj->AddComponent<CarCamera>();
}

TEST(CarCamera, TakesEachNewPlayerCarAndItsOwnDistanceAndHeight) {
    Scene s;
    s.Ground();
    CarCamera* camera = MakeCamera(s);
    const Template tpl("Cars/Valued", [](Engine& e, GameObject* parent) {
        Engine::BuildScope scope(e);
        GameObject* root = CarBuilder::Build(e, {}, parent).root;
        root->AddComponent<FakeCameraValues>();
        return root;
    });
    CarController* car = VehicleRegistry::Of(s.engine).SpawnPlayerVehicle(tpl, Vector3::zero, Quaternion::identity);
    EXPECT_EQ(camera->target(), car);
    EXPECT_FLOAT_EQ(camera->TPSDistance, 9.5f);
    EXPECT_FLOAT_EQ(camera->TPSHeight, 3.25f);
    // With auto-focus off, the camera keeps its own values.
    camera->TPSAutoFocus = false;
    camera->TPSDistance = 5.0f;
    camera->SetTarget(car);
    EXPECT_FLOAT_EQ(camera->TPSDistance, 5.0f);
}

TEST(CarCamera, FollowsBehindAndAboveTheCar) {
    Scene s;
    s.Ground();
    CarCamera* camera = MakeCamera(s);
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.0f}, 90.0f);
    camera->SetTarget(car.controller);
    s.Seconds(3.0);
    const Vector3 carAt = car.root->transform().position();
    const Vector3 camAt = camera->transform().position();
    // The car points along +x: the camera sits behind it (smaller x), raised by its height.
    EXPECT_NEAR(camAt.x, carAt.x - camera->TPSDistance, 0.2f);
    EXPECT_NEAR(camAt.y, carAt.y + camera->TPSHeight, 0.2f);
    EXPECT_GT(Vector3::Dot(camera->transform().forward(), car.root->transform().forward()), 0.8f);
}

TEST(CarCamera, OffersFixedAndCinematicModesOnlyWhileTheyAreOn) {
    Scene s;
    CarCamera* camera = MakeCamera(s);
    BuiltCar car = s.Car();
    camera->SetTarget(car.controller);
    camera->ChangeCamera(CarCamera::CameraMode::Cinematic);
    EXPECT_EQ(camera->cameraMode, CarCamera::CameraMode::TPS);
    for (int i = 0; i < 3; ++i) {
        s.engine.input().SetButton(vehicle_input::kCamera, true);
        s.Steps(1);
        s.engine.input().SetButton(vehicle_input::kCamera, false);
        s.Steps(1);
        EXPECT_TRUE(camera->cameraMode == CarCamera::CameraMode::TPS ||
                    camera->cameraMode == CarCamera::CameraMode::Top);
    }
    // Trailer mode switches both on: the camera goes cinematic; switched off it comes back behind.
    camera->useCinematicCamera = true;
    camera->useFixedCamera = true;
    s.Steps(1);
    EXPECT_EQ(camera->cameraMode, CarCamera::CameraMode::Cinematic);
    camera->ChangeCamera(CarCamera::CameraMode::Fixed);
    EXPECT_EQ(camera->cameraMode, CarCamera::CameraMode::Fixed);
    camera->useCinematicCamera = false;
    camera->useFixedCamera = false;
    s.Steps(1);
    EXPECT_EQ(camera->cameraMode, CarCamera::CameraMode::TPS);
}

}  // namespace
}  // namespace smk
