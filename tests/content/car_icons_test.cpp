// The committed car pictures: every catalogue car has one at "CarIcons/" + its name, it loads
// through the game's resources, and it is a picture (many colours), not a blank.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "menu/GameData.h"

namespace smk {
namespace {

// Reads the car names from the catalogue in the source tree and loads one texture per name,
// sampling its pixels to tell a real picture from a flat fill. The assets root has to be set
// before the first LoadTexture, as the picture paths are relative to it.
TEST(CarIcons, EveryCatalogueCarHasAPictureThatLoads) {
    Engine engine{EngineOptions{1, false}};
    const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";
    Resources::Of(engine).SetAssetsRoot(assets);
    std::string error;
    auto data = GameData::LoadFile(assets + "/catalogue.json", error);
    ASSERT_TRUE(data) << error;
    ASSERT_FALSE(data->CarList.empty());
    for (const CarClass& car : data->CarList) {
        auto icon = Resources::Of(engine).LoadTexture("CarIcons/" + car.CarName);
        ASSERT_TRUE(icon) << car.CarName;
        EXPECT_GT(icon->width(), 100) << car.CarName;
        EXPECT_GT(icon->height(), 50) << car.CarName;
        std::set<std::tuple<int, int, int>> colours;
        // Every fourth pixel each way is enough: a 200 by 100 picture gives 50 x 25 = 1250
        // samples.
        for (int y = 0; y < icon->height(); y += 4)
            for (int x = 0; x < icon->width(); x += 4) {
                const Color c = icon->GetPixel(x, y);
                // Channels become whole steps of 0 to 255, so 0.5 gives 127, and the set drops
                // repeats.
                colours.insert({static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)});
            }
        EXPECT_GT(colours.size(), 50u) << car.CarName << ": a blank or single-colour picture";
    }
}

TEST(CarIcons, ACarWithoutAPictureLoadsNothing) {
    Engine engine{EngineOptions{1, false}};
    Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
    // A missing picture must give null, or the icon check above could never fail.
    EXPECT_EQ(Resources::Of(engine).LoadTexture("CarIcons/NoSuchCar"), nullptr);
}

}  // namespace
}  // namespace smk
