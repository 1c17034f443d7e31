// The drive's car picker with three owned cars: the tiles stand in a row one beside the other,
// each shows its car's picture slot, name and grip badge, the driven car is marked, and a tap on
// the second tile swaps the car on the spot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/CarPreviewSetupperInGame.h"
#include "content/DrivingScene.h"
#include "content/Scenes.h"
#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/SqliteSavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
// The tests load the free-roam scene in a headless engine whose in-memory store already marks two
// extra cars as unlocked, then judge the picker by the screen rectangles and components of its
// tiles. PickerDrive does the shared setup, and its order counts: store, catalogue, scenes and
// unlock flags must be in place before the scene loads. The tests then find tiles by object name
// and the driven car through the vehicle registry. One adds cars after loading and has the manager
// build the picker again, and another taps a tile and compares the car before and after.
constexpr double kFrame = 1.0 / 60.0;
const std::vector<std::string> kOwned{"Kestrel", "Ronin", "Bison"};

struct PickerDrive {
    Engine engine{EngineOptions{5, false}};
    // Declared after the engine because its initialiser uses the engine's log. Each fixture opens
    // its own in-memory database, so unlocks from one test do not reach the next.
    std::shared_ptr<SqliteSavedStore> store = std::make_shared<SqliteSavedStore>(":memory:", engine.log());

    PickerDrive() {
        const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";
        Resources::Of(engine).SetAssetsRoot(assets);
        engine.services().Set<ISavedStore>(store);
        GameData::Register(engine, assets + "/catalogue.json");
        RegisterScenes(engine);
        // Kestrel gets no unlock flag, yet the tests expect a tile for it: it counts as owned
        // without one.
        for (const char* car : {"Ronin", "Bison"}) store->SetInt(keys::CarKey(car, keys::kUnlockedSuffix), 1);
        engine.scenes().LoadScene(scenes::kFreeRoamIndex);
        engine.StepSeconds(3.0, kFrame);  // the first spawn and the fade-in
    }
    GameObject* Tile(const std::string& car) const { return engine.Find("CarIcon_" + car); }
    // Looks the car up afresh on each call, so after a swap it gives the current player car and
    // not a pointer kept from before.
    CarController* Car() { return VehicleRegistry::Of(engine).playerVehicle(); }
};

TEST(CarPicker, OwnedCarsStandInARowWithoutOverlapping) {
    PickerDrive d;
    std::vector<Rect> rects;
    for (const std::string& car : kOwned) {
        GameObject* tile = d.Tile(car);
        ASSERT_TRUE(tile) << car;
        rects.push_back(RectTransform::Of(*tile).ScreenRect());
    }
    // Starts at 1 because each tile is compared with its left neighbour, so kOwned must list the
    // cars in on-screen order. Touching edges pass: if one tile ends at x = 110, the next may
    // start at 110 but not at 109.
    for (size_t i = 1; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].xMin(), rects[i - 1].xMax()) << kOwned[i] << " stands right of " << kOwned[i - 1];
        EXPECT_FLOAT_EQ(rects[i].yMin(), rects[0].yMin()) << "one row";
    }
    for (const std::string& car : kOwned) {
        auto* tile = d.Tile(car)->GetComponent<CarPreviewSetupperInGame>();
        ASSERT_TRUE(tile && tile->NameText && tile->Preview && tile->GripIcon);
        EXPECT_EQ(tile->NameText->text, car);
        EXPECT_TRUE(tile->GripIcon->gameObject().activeSelf());
        EXPECT_EQ(tile->SelectedMark->activeSelf(), car == "Kestrel") << car;
    }
    GameObject* row = d.engine.Find("CarPicker");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->GetComponent<ScrollRect>()) << "more cars than fit scroll sideways";
}

TEST(CarPicker, AFullGarageScrollsSideways) {
    PickerDrive d;
    // These five and the three from the fixture make eight. The flags are written after the scene
    // has loaded, so the picker has to be built again below before it has tiles for them.
    for (const char* car : {"Mako", "Dune", "Vortex", "Nimbus", "Falcon"})
        d.store->SetInt(keys::CarKey(car, keys::kUnlockedSuffix), 1);
    GameplaySceneManager::Instance->InitializeCarPreview();
    d.engine.Step(1, kFrame);
    auto* scroll = d.engine.Find("CarPicker")->GetComponent<ScrollRect>();
    const Rect view = RectTransform::Of(*d.engine.Find("CarPickerViewport")).ScreenRect();
    // A tile counts as shown only when its full width lies inside the viewport, give or take half
    // a pixel for rounding. With a view from 100 to 500, a tile at 99.6 to 199.6 is shown and one
    // at 450 to 550 is not. The tile's rectangle is read on each call, so scrolling changes the
    // answer.
    auto shown = [&](const std::string& car) {
        const Rect r = RectTransform::Of(*d.Tile(car)).ScreenRect();
        return r.xMin() >= view.xMin() - 0.5f && r.xMax() <= view.xMax() + 0.5f;
    };
    EXPECT_TRUE(shown("Kestrel"));
    EXPECT_FALSE(shown("Falcon")) << "eight tiles do not fit the row";
    // No frame is stepped before the next checks, so the new scroll position has to show in the
    // rectangles at once.
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_TRUE(shown("Falcon")) << "scrolled to the end";
    EXPECT_FALSE(shown("Kestrel"));
}

TEST(CarPicker, ATapOnTheSecondTileSwapsTheCarInPlace) {
    PickerDrive d;
    ASSERT_TRUE(d.Car());
    // Kept as a value, since the swap may replace the car object this position is read from.
    const Vector3 before = d.Car()->transform().position();
    UiAutomation ui(d.engine);
    const UiResult r = ui.ClickObject(d.Tile("Ronin"));
    ASSERT_TRUE(r.ok) << r.reason;
    d.engine.Step(2, kFrame);
    GameplaySceneManager& m = *GameplaySceneManager::Instance;
    EXPECT_EQ(m.PlayerVehicleName, "Ronin");
    ASSERT_TRUE(d.Car());
    EXPECT_LT((d.Car()->transform().position() - before).Magnitude(), 2.0f) << "swapped on the spot";
    EXPECT_TRUE(d.Tile("Ronin")->GetComponent<CarPreviewSetupperInGame>()->SelectedMark->activeSelf());
    EXPECT_FALSE(d.Tile("Kestrel")->GetComponent<CarPreviewSetupperInGame>()->SelectedMark->activeSelf());
    EXPECT_EQ(d.store->GetString(keys::kCarName), "") << "the swap leaves the saved car alone";
}

}  // namespace
}  // namespace smk
