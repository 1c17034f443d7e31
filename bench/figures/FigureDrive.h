#pragma once
// One catalogue car on a large flat asphalt square, stepped at a chosen fixed step, for the
// driving figures: the same set-up as the car templates' tests (catalogue, saved store in memory,
// car templates), with the car driven through held inputs the way a player would drive it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/CarTemplates.h"
#include "content/CarTuning.h"
#include "core/SetupBehaviour.h"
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

namespace smk::figures {

constexpr float kGroundHalf = 4000.0f;
constexpr float kKmh = 3.6f;
constexpr float kG = 9.81f;

inline std::shared_ptr<PhysicsMesh> FlatSquare(float half) {
    std::vector<Vector3> v{{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    return std::make_shared<PhysicsMesh>(std::move(v), std::vector<int>{0, 1, 2, 0, 2, 3});
}

// Planar heading (degrees, about up) of a vector.
inline float HeadingOf(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

// A car's model with its tuning from the assets folder, as the game builds it.
inline CarTemplates::CarModel TunedModel(const std::string& carName) {
    Engine engine({1, false});
    Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
    return CarTemplates::ModelIn(CarTuning::Load(engine), carName);
}

struct FigureDrive {
    // mode: SetupBehaviour::kDrift or kGrip.
    FigureDrive(const std::string& carName, double step, int mode, const Vector3& at = {0.0f, 0.05f, 0.0f},
                float yaw = 0.0f)
        : engine({1, false}), dt(step) {
        engine.time().SetFixedDeltaTime(step);
        engine.services().Set<ISavedStore>(std::make_shared<MemorySavedStore>());
        // The cars' tuning file and models, as the game reads them.
        Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
        GameData::Register(engine, std::string(SMK_SOURCE_DIR) + "/assets/catalogue.json");
        CarTemplates::Register(engine);
        GameObject* ground = engine.CreateObject("Ground");
        auto* col = ground->AddComponent<MeshCollider>();
        col->SetSharedMesh(FlatSquare(kGroundHalf));
        col->SetSharedMaterial(VehicleSettings::Of(engine).asphaltMaterial);
        auto tpl = Resources::Of(engine).LoadTemplate(CarTemplates::kCarsFolder + carName);
        car = VehicleRegistry::Of(engine).SpawnPlayerVehicle(*tpl, at, Quaternion::Euler(0.0f, yaw, 0.0f));
        car->canControl = false;
        held = &HeldDriverInputs::On(*car);
        Steps(1);
        if (mode == SetupBehaviour::kGrip) car->GetComponent<SetupBehaviour>()->OverrideBehaviourIndex(mode);
    }

    void Steps(int n) { engine.Step(n, dt); }
    int StepsFor(double seconds) const { return static_cast<int>(std::lround(seconds / dt)); }
    void Seconds(double s) { Steps(StepsFor(s)); }
    Rigidbody& body() { return *car->rigidbody(); }
    Vector3 position() { return car->transform().position(); }
    float PathHeading() { return HeadingOf(body().velocity()); }
    void Inputs(float throttle, float brake, float steer, float handbrake, float boost = 0.0f) {
        held->Set(throttle, brake, steer, handbrake, boost);
    }
    // Full throttle until the speed (or the time limit); seconds taken.
    double AccelerateTo(float kmh, double limit = 60.0) {
        int steps = 0;
        Inputs(1, 0, 0, 0);
        while (car->speed() < kmh && steps < StepsFor(limit)) {
            Steps(1);
            ++steps;
        }
        Inputs(0, 0, 0, 0);
        return steps * dt;
    }

    Engine engine;
    double dt;
    CarController* car = nullptr;
    HeldDriverInputs* held = nullptr;
};

}  // namespace smk::figures
