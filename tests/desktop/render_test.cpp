// The demo drive on screen, drawn by the real renderer in a real window: the picture is not blank,
// the car is in the middle of it, and the HUD's text is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GlTestWindow.h"
#include "content/Scenes.h"
#include "desktop/GlRenderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace smk {
namespace {

using testing::ChangedShare;
using testing::kHeight;
using testing::kWidth;

struct DemoOnScreen {
    Engine engine{EngineOptions{7, false}};
    std::unique_ptr<GlRenderer> renderer;
    void Start() {
        renderer = std::make_unique<GlRenderer>(engine.log());
        RegisterScenes(engine);
        RenderRegistry::Of(engine).SetScreenSize(kWidth, kHeight);
        EventSystem::Of(engine).SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        ASSERT_TRUE(engine.scenes().LoadScene(scenes::kDemo));
        engine.Step(30, 1.0 / 60);
    }
    std::shared_ptr<Texture> Shot() {
        renderer->RenderFrame(engine, kWidth, kHeight);
        return renderer->ReadScreen(kWidth, kHeight);
    }
    void ShowCar(bool on) {
        for (auto* r : engine.Find("DemoCar")->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(on);
    }
};

TEST(DemoRender, ThePictureIsNotBlankAndShowsTheCarInTheMiddle) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    DemoOnScreen demo;
    demo.Start();
    auto shot = demo.Shot();
    ASSERT_EQ(shot->width(), kWidth);
    EXPECT_GT(testing::LumaVariance(*shot), 0.002) << "a flat picture means nothing was drawn";
    if (const char* dir = std::getenv("SMK_RENDER_TEST_OUT")) shot->SavePng(std::string(dir) + "/demo.png");

    // The chase camera keeps the car in the middle third of the screen...
    Camera* cam = Camera::Main(demo.engine);
    ASSERT_NE(cam, nullptr);
    const Vector3 car = cam->WorldToScreenPoint(demo.engine.Find("DemoCar")->transform().position() + Vector3(0, 0.7f, 0));
    EXPECT_GT(car.z, 0.0f);
    EXPECT_GT(car.x, kWidth / 3.0f);
    EXPECT_LT(car.x, kWidth * 2 / 3.0f);
    EXPECT_GT(car.y, kHeight / 3.0f);
    EXPECT_LT(car.y, kHeight * 2 / 3.0f);
    // ...and what is drawn there is the car: without its renderers most of that spot changes.
    const Rect spot(car.x - 60, kHeight - car.y - 40, 120, 80);
    demo.ShowCar(false);
    auto without = demo.Shot();
    EXPECT_GT(ChangedShare(*shot, *without, spot), 0.5);
    // Far from the car the picture is the same (the car hides nothing in the sky's corner).
    EXPECT_LT(ChangedShare(*shot, *without, Rect(kWidth - 200, 20, 180, 100)), 0.01);
}

TEST(DemoRender, TheHudTextIsDrawnInItsRect) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    DemoOnScreen demo;
    demo.Start();
    ASSERT_TRUE(demo.renderer->hasFont());
    auto* title = demo.engine.Find("HudTitle")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    const Rect r = RectTransform::Of(title->gameObject()).ScreenRect();
    const Rect picture(r.x, kHeight - r.yMax(), r.width, r.height);
    auto with = demo.Shot();
    const std::string text = title->text;
    title->text.clear();
    auto without = demo.Shot();
    if (const char* dir = std::getenv("SMK_RENDER_TEST_OUT")) {
        with->SavePng(std::string(dir) + "/hud_with.png");
        without->SavePng(std::string(dir) + "/hud_without.png");
    }
    // Glyphs cover a fair part of a line of capitals, and nothing outside the label moves.
    EXPECT_GT(ChangedShare(*with, *without, picture), 0.05);
    EXPECT_LT(ChangedShare(*with, *without, Rect(0, kHeight / 2.0f, kWidth, kHeight / 2.0f)), 0.001);
    // The text is light on the dark panel.
    EXPECT_GT(testing::Luma(testing::MeanColor(*with, picture)), testing::Luma(testing::MeanColor(*without, picture)));
    title->text = text;
}

TEST(DemoRender, DrawCallsStayWithinTheBudget) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    DemoOnScreen demo;
    demo.Start();
    demo.Shot();
    const RenderStats& s = demo.renderer->stats();
    EXPECT_GT(s.drawCalls, 10);
    EXPECT_LE(s.drawCalls, 150);
    EXPECT_GT(s.triangles, 1000);
}

}  // namespace
}  // namespace smk
