#pragma once
// A drive of one catalogue car on flat asphalt, for the car templates' tests: an engine stepped
// one fixed step per frame, a saved store in memory, the catalogue, the car templates and a large
// flat asphalt ground; the car spawned as the player vehicle. Helpers drive it the same way a
// player would, through its inputs, so every run of a test is the same run.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "shipped_cars.h"

#include "content/CarTemplates.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk::car_test {

constexpr double kStep = 0.02;
constexpr int kStepsPerSecond = 50;
constexpr float kGroundHalf = 3000.0f;

// A square of two triangles tilted `slopeDegrees` about x, rising toward +z, faces up.
inline std::shared_ptr<PhysicsMesh> Plane(float half, float slopeDegrees) {
    const float rise = std::tan(slopeDegrees * Mathf::Deg2Rad);
    auto p = [&](float x, float z) { return Vector3{x, z * rise, z}; };
    std::vector<Vector3> v{p(-half, -half), p(-half, half), p(half, half), p(half, -half)};
    return std::make_shared<PhysicsMesh>(std::move(v), std::vector<int>{0, 1, 2, 0, 2, 3});
}

struct Drive {
    explicit Drive(const std::string& carName, float slopeDegrees = 0.0f, uint64_t seed = 1) : engine({seed, false}) {
        store = std::make_shared<MemorySavedStore>();
        test::UseShippedCars(engine, store);
        GameObject* ground = engine.CreateObject("Ground");
        auto* col = ground->AddComponent<MeshCollider>();
        col->SetSharedMesh(Plane(kGroundHalf, slopeDegrees));
        col->SetSharedMaterial(VehicleSettings::Of(engine).asphaltMaterial);
        car = test::SpawnHeldPlayerCar(engine, carName, {0.0f, 0.05f, 0.0f}, Quaternion::Euler(-slopeDegrees, 0.0f, 0.0f));
    }

    void Steps(int n) { engine.Step(n, kStep); }
    void Seconds(double s) { Steps(static_cast<int>(s * kStepsPerSecond + 0.5)); }
    Rigidbody& body() { return *car->rigidbody(); }
    Vector3 position() { return car->transform().position(); }

    void Inputs(float throttle, float brake, float steer, float handbrake) {
        HeldDriverInputs::On(*car).Set(throttle, brake, steer, handbrake);
    }
    // Full throttle until the speed is reached (or the time runs out); returns the seconds taken.
    double AccelerateTo(float kmh, double limit = 40.0) {
        int steps = 0;
        while (car->speed() < kmh && steps < limit * kStepsPerSecond) {
            Inputs(1.0f, 0.0f, 0.0f, 0.0f);
            Steps(1);
            ++steps;
        }
        Inputs(0.0f, 0.0f, 0.0f, 0.0f);
        return steps * kStep;
    }

    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
    CarController* car = nullptr;
};

}  // namespace smk::car_test
