#pragma once
// A scene for the player car's setup components: a car of the vehicle package on flat asphalt with
// the game's car components, a saved store in memory, and a stand-in for the driving scene's
// manager (the room service's is test::JoinedRoomClient).
#include <memory>
#include <string>
#include <vector>

#include "../multiplayer/FakeRoomClient.h"
#include "core/CarNameHolder.h"
#include "core/IDrivingSceneManager.h"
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

// Records what the car setup tells the driving scene's manager.
class FakeSceneManager : public Component, public IDrivingSceneManager {
public:
    bool online = false;
    int selectedBehaviorIndex = -1;
    int gripIndex = -1;
    int gripCalls = 0;
    bool GetMultiplayerActive() const override { return online; }
    void SetSelectedBehaviorIndex(int i) override { selectedBehaviorIndex = i; }
    void SetGripIndex(int i) override {
        gripIndex = i;
        ++gripCalls;
    }
};

inline std::shared_ptr<PhysicsMesh> FlatQuad(float half) {
    std::vector<Vector3> v{{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    return std::make_shared<PhysicsMesh>(std::move(v), std::vector<int>{0, 1, 2, 0, 2, 3});
}

struct Scene {
    Scene() : engine({1, false}), store(std::make_shared<MemorySavedStore>()) {
        engine.services().Set<ISavedStore>(store);
    }
    void Steps(int n) { engine.Step(n, kStep); }
    void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

    void Ground() {
        GameObject* g = engine.CreateObject("Ground");
        auto* col = g->AddComponent<MeshCollider>();
        col->SetSharedMesh(FlatQuad(500.0f));
        col->SetSharedMaterial(VehicleSettings::Of(engine).asphaltMaterial);
    }
    FakeSceneManager* Manager(bool online = false) {
        auto* m = engine.CreateObject("Gameplay Scene Manager")->AddComponent<FakeSceneManager>();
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
