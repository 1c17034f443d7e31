// The chase camera: it takes each new player car as its target, reads the car's own distance and
// height with auto-focus on, follows it from behind, and offers its fixed and cinematic modes only
// while they are switched on.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
#include "vehicle/CarCamera.h"
#include "vehicle/HeldDriverInputs.h"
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

namespace smk {
namespace {

using namespace vehicle_test;

// Whether a small sphere at the camera touches any collider of the car.
bool InsideCar(Scene& s, const CarCamera& camera, const BuiltCar& car) {
    const Rigidbody* body = car.root->GetComponent<Rigidbody>();
    for (Collider* c : s.world.OverlapSphere(camera.transform().position(), 0.1f))
        if (c->attachedRigidbody() == body) return true;
    return false;
}

TEST(CarCameraClearance, ReversingFlatOutNeverPutsTheCameraInsideTheCar) {
    Scene s;
    s.Ground();
    CarCamera* camera = MakeCamera(s);
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.0f});
    camera->TPSAutoFocus = false;
    camera->TPSDistance = 4.0f;  // a close chase view: the tail is near the camera
    camera->TPSHeight = 1.2f;
    camera->SetTarget(car.controller);
    s.Seconds(1.0);
    HeldDriverInputs::On(*car.controller).Set(0.0f, 1.0f, 0.0f, 0.0f);
    int inside = 0;
    for (int i = 0; i < 10 * kStepsPerSecond; ++i) {
        s.Steps(1);
        inside += InsideCar(s, *camera, car) ? 1 : 0;
    }
    EXPECT_LT(car.controller->direction(), 0);
    EXPECT_EQ(inside, 0) << "frames with the camera inside the car";
    // And it still looks at the car from behind it, along its heading.
    const Vector3 toCamera = camera->transform().position() - car.root->transform().position();
    EXPECT_LT(Vector3::Dot(toCamera, car.root->transform().forward()), -2.0f);
}

TEST(CarCameraClearance, AWallBehindTheCarKeepsTheCameraOnTheCarsSide) {
    Scene s;
    s.Ground();
    // A wall 4 m behind the car's centre, its face toward the car.
    GameObject* wall = s.engine.CreateObject("Wall");
    wall->transform().SetPosition({0.0f, 2.0f, -5.0f});
    wall->AddComponent<BoxCollider>()->SetSize({20.0f, 4.0f, 2.0f});
    CarCamera* camera = MakeCamera(s);
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.0f});
    camera->SetTarget(car.controller);
    for (int i = 0; i < 3 * kStepsPerSecond; ++i) {
        s.Steps(1);
        const Vector3 at = camera->transform().position();
        ASSERT_GT(at.z, -4.0f + CarCamera::kClearRadius - 0.01f) << "behind the wall at step " << i;
        ASSERT_FALSE(InsideCar(s, *camera, car)) << "inside the car at step " << i;
    }
    // Backed right up to the wall, the camera looks down from above the car instead.
    car.root->GetComponent<Rigidbody>()->SetPosition({0.0f, 0.05f, -1.7f});
    s.Seconds(1.0);
    const Vector3 at = camera->transform().position();
    EXPECT_GT(at.z, -4.0f);
    EXPECT_FALSE(InsideCar(s, *camera, car));
    EXPECT_GT(at.y, car.root->transform().position().y + 1.0f);
}

}  // namespace
}  // namespace smk
