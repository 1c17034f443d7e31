// The whole single-player drive per fixed step on one core: the open map, the player's car driven
// round its town loop, ten traffic cars and three police cars on the lanes, and the stunt scoring.
// Each iteration is one frame of exactly one fixed step (0.02 s), so its time is the step's cost.
// The same scene without the AI cars is the baseline the traffic's share is read from.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ai/TrafficManager.h"
#include "ai/TrafficSystem.h"
#include "content/Scenes.h"
#include "content/TrafficDriveCheck.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "menu/GameData.h"

namespace smk {
namespace {

constexpr double kStep = 0.02;

void Prepare(Engine& engine, bool traffic) {
    engine.services().Set<ISavedStore>(std::make_shared<MemorySavedStore>());
    const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";
    Resources::Of(engine).SetAssetsRoot(assets);
    GameData::Register(engine, assets + "/catalogue.json");
    RegisterScenes(engine);
    // The drive check loads the map, waits for every car and puts the player on its loop; a
    // short run of it is the warm-up.
    TrafficDriveCheck::Run(engine, 5.0);
    if (!traffic && TrafficSystem::Instance && TrafficSystem::Instance->manager) {
        TrafficManager& m = *TrafficSystem::Instance->manager;
        for (auto& c : m.TrafficVehiclesObjects) if (c) engine.Destroy(c.Get());
        for (auto& c : m.PoliceVehiclesObjects) if (c) engine.Destroy(c.Get());
        m.StopAllRoutines();
        engine.Step(2, kStep);
    }
}

void BM_SinglePlayerStep(benchmark::State& state) {
    const bool traffic = state.range(0) != 0;
    Engine engine({18, false});
    Prepare(engine, traffic);
    for (auto _ : state) engine.Frame(kStep);
    state.SetLabel(traffic ? "player, 10 traffic, 3 police, scoring" : "player and scoring, no AI cars");
}
BENCHMARK(BM_SinglePlayerStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace smk
