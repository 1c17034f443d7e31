#pragma once
// A scene for the player car's setup components: a car of the vehicle package on flat asphalt with
// the game's car components, a saved store in memory, and the driving scene's manager as
// test::FakeSceneManager (the room service's stand-in is test::JoinedRoomClient).
#include <memory>
#include <string>
#include <vector>

#include "../multiplayer/FakeRoomClient.h"
#include "../engine/flat_ground.h"
#include "FakeSceneManager.h"
#include "core/CarNameHolder.h"
#include "core/SetupBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/store/MemorySavedStore.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk::setup_test {

constexpr double kStep = 0.02;

struct Scene {
    Scene() : engine({1, false}), store(std::make_shared<MemorySavedStore>()) {
        engine.services().Set<ISavedStore>(store);
    }
    void Steps(int n) { engine.Step(n, kStep); }
    void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

    void Ground() { test::FlatGround(engine, 500.0f, VehicleSettings::Of(engine).asphaltMaterial); }
    test::FakeSceneManager* Manager(bool online = false) {
        auto* m = engine.CreateObject("Gameplay Scene Manager")->AddComponent<test::FakeSceneManager>();
        m->online = online;
        return m;
    }

    // A car called `name`; `extra` adds components before any of them wakes.
    GameObject* Car(const std::string& name, const std::function<void(GameObject&)>& extra = {}) {
        Engine::BuildScope scope(engine);
        GameObject* root = CarBuilder::Build(engine, {}).root;
        root->transform().SetPosition({0.0f, 0.05f, 0.0f});
        root->AddComponent<CarNameHolder>()->CarName = name;
        root->AddComponent<SetupBehaviour>()->GetNecessaryComponents();
        if (extra) extra(*root);
        return root;
    }

    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
};

}  // namespace smk::setup_test
