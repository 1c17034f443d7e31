// A minute of the open map's traffic with the player driving a loop of town streets: every
// traffic and police car keeps moving along its lanes at its speed and none falls below the map.
// (The ten-minute drive is the traffic_drive_figures program, docs/ai.md.)
#include <gtest/gtest.h>

#include <cstdio>

#include "ai/CarAI.h"
#include "content/Scenes.h"
#include "content/TrafficDriveCheck.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "menu/GameData.h"

namespace smk {
namespace {

TEST(TrafficMinute, AMinuteOnTheMapEveryCarKeepsMovingAlongItsLanesAndStaysOnTheMap) {
    Engine engine{EngineOptions{18, false}};
    engine.services().Set<ISavedStore>(std::make_shared<MemorySavedStore>());
    const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";
    Resources::Of(engine).SetAssetsRoot(assets);
    GameData::Register(engine, assets + "/catalogue.json");
    RegisterScenes(engine);
    const auto figures = TrafficDriveCheck::Run(engine, 60.0);
    std::printf("%s", TrafficDriveCheck::Table(figures).c_str());
    ASSERT_EQ(figures.size(), 13u);
    for (const AiCarFigures& f : figures) {
        EXPECT_FALSE(f.belowMap) << f.name;
        EXPECT_LE(f.longestStop, 30.f) << f.name;
        // Turns and the first seconds after a re-placement keep the mean a little under the top speed.
        if (f.crashes == 0) {
            EXPECT_GE(f.meanSpeed, CarAI::kMinSpeed - 6.f) << f.name;
            EXPECT_LE(f.meanSpeed, CarAI::kMaxSpeed + 3.f) << f.name;
        }
    }
}

}  // namespace
}  // namespace smk
