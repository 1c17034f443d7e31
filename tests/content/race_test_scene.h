#pragma once
// A race on flat asphalt for the race tests: the catalogue's car templates, the player's car
// spawned as the player vehicle, and a race built in code as a scene would: grid slots one behind
// the other, a straight route, a container, an inactive event object and its start trigger, a box
// across the road ahead of the player's car. The engine steps one fixed step per frame.
#include <memory>
#include <string>
#include <vector>

#include "../engine/flat_ground.h"
#include "shipped_cars.h"
#include "content/CarTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/store/MemorySavedStore.h"
#include "hud/MiniMapFollowPlayer.h"
#include "menu/GameData.h"
#include "stunts/EventManager.h"
#include "stunts/StartEventTrigger.h"
#include "vehicle/CarController.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WaypointRoute.h"

namespace smk::race_test {

constexpr double kStep = 0.02;
constexpr int kStepsPerSecond = 50;
constexpr float kGroundHalf = 2000.0f;
constexpr float kSlotSpacing = 8.0f;
constexpr float kGateZ = -70.0f;     // the trigger across the road, behind the grid
constexpr float kStartZ = 10.0f;     // the route's first point: the start line

struct RaceScene {
    // `slots` grid slots along +z behind the start line; a route of `routeLength` metres straight
    // ahead (open: the finish at its end; closed: a long thin loop).
    explicit RaceScene(int slots, float routeLength = 300.0f, bool closed = false, uint64_t seed = 3)
        : engine({seed, false}) {
        store = std::make_shared<MemorySavedStore>();
        test::UseShippedCars(engine, store);
        test::FlatGround(engine, kGroundHalf, VehicleSettings::Of(engine).asphaltMaterial);
        playerTemplate = Resources::Of(engine).LoadTemplate(CarTemplates::kCarsFolder + std::string("Kestrel"));
        player = VehicleRegistry::Of(engine).SpawnPlayerVehicle(*playerTemplate, {0.0f, 0.05f, kGateZ - 30.0f},
                                                                Quaternion::identity);
        player->canControl = false;  // the tests drive it through its held inputs
        BuildRace(slots, routeLength, closed);
    }

    void BuildRace(int slots, float routeLength, bool closed) {
        GameObject* routeObj = engine.CreateObject("Route");
        route = routeObj->AddComponent<WaypointRoute>();
        route->closed = closed;
        const int points = 6;
        for (int i = 0; i < points; ++i) route->waypoints.push_back({0, 0, kStartZ + routeLength * i / (points - 1)});
        if (closed) {
            for (int i = points - 1; i >= 0; --i) route->waypoints.push_back({40, 0, kStartZ + routeLength * i / (points - 1)});
        }
        eventObj = engine.CreateObject("Race");
        eventObj->SetActive(false);
        race = eventObj->AddComponent<EventManager>();
        race->Waypoints = route;
        race->OpponentContainer = engine.CreateObject("Opponents");
        race->OpponentPointer = std::make_shared<Template>("Pointer", [](Engine& e, GameObject* parent) {
            GameObject* g = e.CreateObject("OpponentPointer", parent);
            g->AddComponent<MiniMapFollowPlayer>()->Type = MiniMapFollowPlayer::PointerType::opponent;
            return g;
        });
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = engine.CreateObject("Slot" + std::to_string(i));
            slot->transform().SetPosition({(i % 2 == 0 ? -2.5f : 2.5f), 0.0f, -kSlotSpacing * static_cast<float>(i)});
            race->SpawnPoints.emplace_back(slot);
        }
        GameObject* gate = engine.CreateObject("Gate");
        gate->transform().SetPosition({0, 2, kGateZ});
        auto* box = gate->AddComponent<BoxCollider>();
        box->SetSize({30, 4, 4});
        box->SetTrigger(true);
        trigger = gate->AddComponent<StartEventTrigger>();
        trigger->Event = eventObj;
    }

    void Steps(int n) { engine.Step(n, kStep); }
    void Seconds(double s) { Steps(static_cast<int>(s * kStepsPerSecond + 0.5)); }
    void Drive(CarController& car, float throttle, float steer = 0.0f) {
        HeldDriverInputs::On(car).Set(throttle, 0.0f, steer, 0.0f);
    }
    // Puts a car just before the gate, rolling into it.
    void RollIntoGate(CarController& car, float x = 0.0f) {
        Rigidbody& body = *car.rigidbody();
        body.SetPosition({x, 0.05f, kGateZ - 6.0f});
        body.SetRotation(Quaternion::identity);
        body.SetVelocity({0, 0, 8});
    }
    // Steps until the race reaches `phase` (or the time runs out); the seconds it took.
    double Until(EventManager::Phase phase, double limit) {
        int steps = 0;
        while (race->phase() != phase && steps < limit * kStepsPerSecond) {
            Steps(1);
            ++steps;
        }
        return steps * kStep;
    }
    GameObject* Spawn(const std::string& name, const Vector3& at) {
        auto tpl = Resources::Of(engine).LoadTemplate(CarTemplates::kCarsFolder + name);
        return tpl ? tpl->Instantiate(engine, at, Quaternion::identity) : nullptr;
    }

    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
    std::shared_ptr<Template> playerTemplate;
    CarController* player = nullptr;
    WaypointRoute* route = nullptr;
    GameObject* eventObj = nullptr;
    EventManager* race = nullptr;
    StartEventTrigger* trigger = nullptr;
};

}  // namespace smk::race_test
