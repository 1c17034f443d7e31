#pragma once
// A driving scene for the vehicle package's tests: an engine stepped one fixed step per frame, a
// flat asphalt ground (a triangle mesh with the package's asphalt material), optional slopes, and
// a generic car built from a blueprint.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelCollider.h"

namespace smk::vehicle_test {

constexpr double kStep = 0.02;
constexpr int kStepsPerSecond = 50;

// A square of two triangles, tilted `slopeDegrees` about the x axis (rising toward +z), front up.
inline std::shared_ptr<PhysicsMesh> Quad(float half, float slopeDegrees = 0.0f) {
    const float rise = std::tan(slopeDegrees * Mathf::Deg2Rad);
    auto p = [&](float x, float z) { return Vector3{x, z * rise, z}; };
    std::vector<Vector3> v{p(-half, -half), p(-half, half), p(half, half), p(half, -half)};
    return std::make_shared<PhysicsMesh>(std::move(v), std::vector<int>{0, 1, 2, 0, 2, 3});
}

struct Scene {
    explicit Scene(uint64_t seed = 1) : engine({seed, false}), world(PhysicsWorld::Of(engine)) {}

    void Steps(int n) { engine.Step(n, kStep); }
    void Seconds(double s) { Steps(static_cast<int>(s * kStepsPerSecond + 0.5)); }

    GameObject* Ground(float half = 2000.0f, float slopeDegrees = 0.0f,
                       std::shared_ptr<PhysicsMaterial> material = nullptr, const std::string& name = "Ground") {
        GameObject* g = engine.CreateObject(name);
        auto* col = g->AddComponent<MeshCollider>();
        col->SetSharedMesh(Quad(half, slopeDegrees));
        col->SetSharedMaterial(material ? material : VehicleSettings::Of(engine).asphaltMaterial);
        return g;
    }

    // A car from the blueprint; `extra` adds components to it before any of them wakes.
    BuiltCar Car(const CarBlueprint& b = {}, const Vector3& at = {0.0f, 0.05f, 0.0f}, float yaw = 0.0f,
                 const std::function<void(GameObject&)>& extra = {}) {
        Engine::BuildScope scope(engine);
        BuiltCar car = CarBuilder::Build(engine, b);
        car.root->transform().SetPosition(at);
        car.root->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        if (extra) extra(*car.root);
        return car;
    }
    // Full throttle until the speed; then the pedals are let go.
    void AccelerateTo(CarController& car, float kmh, double limit = 30.0) {
        for (int i = 0; i < limit * kStepsPerSecond && car.speed() < kmh; ++i) {
            HeldDriverInputs::On(car).value.throttle = 1.0f;
            Steps(1);
        }
        HeldDriverInputs::On(car).value.throttle = 0.0f;
    }

    Engine engine;
    PhysicsWorld& world;
};

}  // namespace smk::vehicle_test
