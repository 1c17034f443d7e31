#pragma once
// The real single-player drive for the scene tests: a fresh engine with the test's own seed, a real
// SQLite store in memory, the shipped assets and catalogue, and the game's scenes registered. The
// free-roam scene is loaded by the test, after it has saved what the drive should start from.
#include <cstdint>
#include <memory>
#include <string>

#include "content/DrivingScene.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/SqliteSavedStore.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk::drive_session {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 5;

struct DriveSession {
    Engine engine;
    std::shared_ptr<SqliteSavedStore> store;
    const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";

    explicit DriveSession(uint64_t seed = kSeed)
        : engine(EngineOptions{seed, false}), store(std::make_shared<SqliteSavedStore>(":memory:", engine.log())) {
        Resources::Of(engine).SetAssetsRoot(assets);
        engine.services().Set<ISavedStore>(store);
        GameData::Register(engine, assets + "/catalogue.json");
        RegisterScenes(engine);
    }

    // Loads the free-roam drive, runs its first frame, then `settleSeconds` more of it.
    void LoadFreeRoam(double settleSeconds = 0.0) {
        engine.scenes().LoadScene(scenes::kFreeRoamIndex);
        engine.Frame(kFrame);
        if (settleSeconds > 0.0) engine.StepSeconds(settleSeconds, kFrame);
    }
    CarController* Car() { return VehicleRegistry::Of(engine).playerVehicle(); }
    void Seconds(double s) { engine.StepSeconds(s, kFrame); }
};

}  // namespace smk::drive_session
