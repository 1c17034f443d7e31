// The game's own scenes on screen, drawn by the real renderer in a real window: the single-player
// drive shows its car in the middle and its HUD, the menu shows its texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GlTestWindow.h"
#include "content/DrivingScene.h"
#include "content/Scenes.h"
#include "desktop/GlRenderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/store/SqliteSavedStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

using testing::ChangedShare;
using testing::kHeight;
using testing::kWidth;

// Runs a scene of the game for a set time with a real renderer and hands back pictures that the
// tests compare. Start has to come first: it makes the renderer, gives the engine its assets,
// store and scenes, sets the screen size and only then loads and steps the scene. A GL window must
// be there before Start and outlive this object. Shot draws without stepping the engine, so two
// shots in a row show the same moment and differ only in what was changed between them; TextShare
// and the car check both rest on that.
struct GameOnScreen {
    Engine engine{EngineOptions{3, false}};
    std::unique_ptr<GlRenderer> renderer;
    void Start(const char* scene, double seconds) {
        renderer = std::make_unique<GlRenderer>(engine.log());
        const std::string assets = std::string(SMK_SOURCE_DIR) + "/assets";
        Resources::Of(engine).SetAssetsRoot(assets);
        // A database in memory starts empty, so no earlier run's saved progress can change what is
        // on screen.
        engine.services().Set<ISavedStore>(std::make_shared<SqliteSavedStore>(":memory:", engine.log()));
        GameData::Register(engine, assets + "/catalogue.json");
        RegisterScenes(engine);
        RenderRegistry::Of(engine).SetScreenSize(kWidth, kHeight);
        EventSystem::Of(engine).SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        // ASSERT_TRUE returns from the function it stands in, so Start has to return void.
        ASSERT_TRUE(engine.scenes().LoadScene(scene));
        engine.StepSeconds(seconds, 1.0 / 60);
    }
    std::shared_ptr<Texture> Shot(const char* name) {
        renderer->RenderFrame(engine, kWidth, kHeight);
        auto shot = renderer->ReadScreen(kWidth, kHeight);
        if (const char* dir = std::getenv("SMK_RENDER_TEST_OUT")) shot->SavePng(std::string(dir) + "/" + name + ".png");
        return shot;
    }
    // How much of a label's rect its text changes.
    double TextShare(const char* object) {
        GameObject* obj = engine.FindIncludingInactive(object);
        if (!obj || !obj->GetComponentInChildren<Text>(true)) {
            ADD_FAILURE() << "no label " << object;
            return 0;
        }
        auto* label = obj->GetComponentInChildren<Text>(true);
        const Rect r = RectTransform::Of(label->gameObject()).ScreenRect();
        // The label's rect counts y up from the bottom and the picture counts rows down from the
        // top, so the rect's top edge gives the first row: in a picture 720 high, a rect from y
        // 100 to 140 starts at row 580.
        const Rect picture(r.x, kHeight - r.yMax(), r.width, r.height);
        auto with = Shot("with_text");
        const std::string text = label->text;
        label->text.clear();
        auto without = Shot("without_text");
        label->text = text;
        return ChangedShare(*with, *without, picture);
    }
};

TEST(GameScenesRender, TheDriveShowsTheCarInTheMiddleAndTheHud) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    GameOnScreen g;
    g.Start(scenes::kFreeRoam, 3.0);  // past the first spawn and the fade-in
    CarController* car = VehicleRegistry::Of(g.engine).playerVehicle();
    ASSERT_NE(car, nullptr);
    auto shot = g.Shot("drive");
    EXPECT_GT(testing::LumaVariance(*shot), 0.002);
    Camera* cam = Camera::Main(g.engine);
    ASSERT_NE(cam, nullptr);
    const Vector3 p = cam->WorldToScreenPoint(car->transform().position() + Vector3(0, 0.6f, 0));
    EXPECT_GT(p.z, 0.f);
    // Within the middle third of the width and the middle half of the height.
    EXPECT_GT(p.x, kWidth / 3.f);
    EXPECT_LT(p.x, kWidth * 2 / 3.f);
    EXPECT_GT(p.y, kHeight / 4.f);
    EXPECT_LT(p.y, kHeight * 3 / 4.f);
    // A patch of 100 by 60 pixels centred on the car, with y turned into a picture row.
    const Rect spot(p.x - 50, kHeight - p.y - 30, 100, 60);
    // Only the renderers go off; the car itself stays, so the rest of the scene is unchanged.
    for (auto* r : car->gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    auto without = g.Shot("drive_without_car");
    EXPECT_GT(ChangedShare(*shot, *without, spot), 0.5) << "the car is what is drawn in the middle";
    for (auto* r : car->gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(true);
    EXPECT_GT(g.TextShare("CarPreviewIconContainer"), 0.02) << "the car picker's label is drawn";
}

TEST(GameScenesRender, TheMenuShowsItsTexts) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    GameOnScreen g;
    g.Start("MenuTOLM", 8.0);  // past the fade-in and the first level-up
    auto shot = g.Shot("menu");
    EXPECT_GT(testing::LumaVariance(*shot), 0.002);
    EXPECT_GT(g.TextShare("PlayerCoinsText"), 0.02) << "the coin balance is drawn";
}

}  // namespace
}  // namespace smk
