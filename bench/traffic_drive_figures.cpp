// The traffic drive of docs/ai.md: the open map with the player's car driven round a loop of town
// streets for ten minutes (or --seconds N), and per traffic and police car its mean speed, its
// longest stop and whether it ever fell below the map. A plain program, not a timing benchmark.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/TrafficDriveCheck.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "menu/GameData.h"

int main(int argc, char** argv) {
    double seconds = 600.0;
    unsigned long long seed = 18;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    smk::Engine engine{smk::EngineOptions{seed, false}};
    engine.services().Set<smk::ISavedStore>(std::make_shared<smk::MemorySavedStore>());
    const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";
    smk::Resources::Of(engine).SetAssetsRoot(assets);
    smk::GameData::Register(engine, assets + "/catalogue.json");
    smk::RegisterScenes(engine);
    const auto figures = smk::TrafficDriveCheck::Run(engine, seconds);
    std::printf("traffic drive: %.0f s on the open map, seed %llu\n%s", seconds, seed,
                smk::TrafficDriveCheck::Table(figures).c_str());
    bool ok = !figures.empty();
    for (const auto& f : figures)
        ok = ok && !f.belowMap && f.longestStop <= 30.f;
    std::printf("%s\n", ok ? "every car kept moving and stayed on the map" : "SOME CAR STALLED OR FELL");
    return ok ? 0 : 1;
}
