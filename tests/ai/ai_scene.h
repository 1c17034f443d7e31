#pragma once
// A flat asphalt world with a hand-laid lane network, the catalogue's car templates and the AI
// car templates, for tests of traffic and police cars on real physics. Optionally the player's
// car (a catalogue car registered as the player vehicle), the driving scene's manager and its
// stunt scoring.
#include <memory>
#include <string>

#include "../content/shipped_cars.h"
#include "../engine/flat_ground.h"
#include "ai/CarAI.h"
#include "ai/PoliceAI.h"
#include "ai/VehiclePhysics.h"
#include "content/CarTemplates.h"
#include "content/TrafficTemplates.h"
#include "core/GameplaySceneManager.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "menu/GameData.h"
#include "stunts/StuntManager.h"
#include "traffic_fixture.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk::test {

constexpr double kFrame = 0.02;
constexpr float kGroundHalf = 2000.f;  // m: a flat asphalt square this far out each way

struct AiScene : Network {
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    GameplaySceneManager* scene = nullptr;
    StuntManager* stunts = nullptr;
    GameObject* chaseEffect = nullptr;

    explicit AiScene(const std::vector<LaneSpec>& lanes) : Network(lanes) {
        test::UseShippedCars(engine, store);
        TrafficTemplates::Register(engine);
        test::FlatGround(engine, kGroundHalf, VehicleSettings::Of(engine).asphaltMaterial);
    }

    void AddSceneManager() {
        Engine::BuildScope scope(engine);
        GameObject* obj = engine.CreateObject("GameplaySceneManager");
        scene = obj->AddComponent<GameplaySceneManager>();
        scene->allowSpawn = false;
        chaseEffect = engine.CreateObject("PoliceChaseEffect");
        chaseEffect->SetActive(false);
        scene->policeMiniMapEffect = chaseEffect;
        stunts = engine.CreateObject("StuntManager")->AddComponent<StuntManager>();
    }

    CarController* AddPlayer(const Vector3& at, float yaw = 0.f) {
        auto tpl = Resources::Of(engine).LoadTemplate(std::string(CarTemplates::kCarsFolder) + "Kestrel");
        CarController* car = VehicleRegistry::Of(engine).SpawnPlayerVehicle(*tpl, at, Quaternion::Euler(0, yaw, 0));
        car->canControl = false;
        return car;
    }

    GameObject* AddAiCar(const std::string& templatePath, const Vector3& near) {
        auto tpl = Resources::Of(engine).LoadTemplate(templatePath);
        GameObject* car = tpl->Instantiate(engine, Vector3::zero, Quaternion::identity);
        car->GetComponent<RouteFollower>()->FindNeartestSegment(near);
        return car;
    }
    GameObject* AddTraffic(const Vector3& near) { return AddAiCar("Traffic/TrafficCar0", near); }
    GameObject* AddPolice(const Vector3& near) { return AddAiCar("Police/PoliceCar0", near); }

    void Seconds(double s) { engine.StepSeconds(s, kFrame); }
    static float SpeedKmh(GameObject* car) { return car->GetComponent<Rigidbody>()->velocity().Magnitude() * 3.6f; }
    static float Topspeed(GameObject* car) { return car->GetComponent<VehiclePhysics>()->Topspeed; }
};

// The contact a component gets when `other`'s body touches it.
inline Collision TouchBy(GameObject* other) {
    Collision c;
    c.gameObject = other;
    c.rigidbody = other->GetComponentInParent<Rigidbody>();
    return c;
}

// A straight lane north along x = 0 and its way back, 1 km long, waypoints every 10 m.
inline std::vector<LaneSpec> LongRoad() {
    LaneSpec north, south;
    for (int i = 0; i <= 100; ++i) north.points.push_back({0, 0, static_cast<float>(i * 10)});
    for (int i = 100; i >= 0; --i) south.points.push_back({-7, 0, static_cast<float>(i * 10)});
    north.next = {1};
    south.next = {0};
    return {north, south};
}

}  // namespace smk::test
