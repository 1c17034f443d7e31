// The stunt scoring's own cost per frame with the player's car in the driving scene: the feeder
// (car readings and the ground ray) and the chain's frame (points, timers, HUD, icon). Goal: under
// 2 µs per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include "content/Scenes.h"
#include "content/DrivingScene.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "menu/GameData.h"
#include "stunts/StuntManager.h"
#include "stunts/StuntPointManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSettle = 3.0;  // the car is spawned and the scoring awake
constexpr float kLift = 30.0f;

// The game's assets sit beside this folder in the source tree.
std::string AssetsRoot() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/bench/")) + "/assets";
}

// Arg 0: the car stands on its wheels; arg 1: it is in the air, so the feeder casts its ground ray.
void BM_StuntScoringFrame(benchmark::State& state) {
    Engine engine{EngineOptions{5, false}};
    const std::string assets = AssetsRoot();
    Resources::Of(engine).SetAssetsRoot(assets);
    engine.services().Set<ISavedStore>(std::make_shared<MemorySavedStore>());
    GameData::Register(engine, assets + "/catalogue.json");
    RegisterScenes(engine);
    engine.scenes().LoadScene(scenes::kFreeRoamIndex);
    engine.StepSeconds(kSettle, kFrame);
    CarController* car = VehicleRegistry::Of(engine).playerVehicle();
    StuntManager* manager = StuntManager::Of(engine);
    if (!car || !manager) {
        state.SkipWithError("no player car or scoring in the scene");
        return;
    }
    if (state.range(0) == 1) {
        car->rigidbody()->SetPosition(car->transform().position() + Vector3(0, kLift, 0));
        engine.Frame(kFrame);  // the wheels leave the ground
        engine.Frame(kFrame);
    }
    auto* feeder = car->GetComponent<StuntPointManager>();
    // A steady drift keeps the chain running, so every step of the frame does its work.
    manager->IsActive = true;
    for (auto _ : state) {
        feeder->Update();
        manager->Speed = 100.0f;
        manager->DriftingNow = true;
        manager->DriftAngle = 20.0f;
        manager->isOnRoad = true;
        manager->Update();
        benchmark::DoNotOptimize(manager->ActualStuntPoints.Get());
    }
    state.counters["airborne"] = manager->IsGrounded ? 0 : 1;
    state.counters["wheelsDown"] = car->isGrounded() ? 1 : 0;
    state.counters["height"] = manager->JumpHeight;
}
BENCHMARK(BM_StuntScoringFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace smk
