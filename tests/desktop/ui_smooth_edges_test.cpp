// The UI's edges: plain panels with round corners, and every picture's edge smoothed over a pixel
// (a turned needle or a panel at a fraction of a pixel) instead of stepped, in shape and on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "GlTestWindow.h"
#include "desktop/GlRenderer.h"
#include "desktop/UiGeometry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace smk {
namespace {

using testing::kHeight;
using testing::kWidth;

TEST(UiShape, PlainPanelsGetRoundCornersAndWholeWindowOnesStaySquare) {
    UiDrawItem panel;
    panel.rect = Rect(100, 100, 300, 60);
    struct Case { const char* what; UiDrawItem item; float scale, radius; };
    // Each variant is a copy of the panel with one trait changed, so a radius of 0 can be traced
    // to that trait: a texture, the size of the window, a radial fill or the text kind.
    UiDrawItem textured = panel, fade = panel, bar = panel, sweep = panel, text = panel;
    textured.texture = std::make_shared<Texture>("Sprite", 4, 4);
    fade.rect = Rect(0, 0, 1280, 720);
    // A height of 6 gives 6 / 3 = 2, less than the usual panel radius, so the thin bar doesn't
    // take the full rounding.
    bar.rect = Rect(100, 100, 300, 6);
    sweep.imageType = ImageType::Filled;
    sweep.fillMethod = FillMethod::Radial360;
    text.kind = UiDrawKind::Text;
    const Case cases[] = {{"panel", panel, 1.0f, UiGeometry::kPanelCornerRadius},
                          {"panel on a larger canvas", panel, 2.0f, 2.0f * UiGeometry::kPanelCornerRadius},
                          {"a thin bar: a third of its height", bar, 1.0f, 2.0f},
                          {"a sprite keeps its own shape", textured, 1.0f, 0.0f},
                          {"a fade over the window", fade, 1.0f, 0.0f},
                          {"a sweep", sweep, 1.0f, 0.0f},
                          {"a text", text, 1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UiGeometry::PanelCornerRadius(c.item, c.scale, 1280, 720), c.radius) << c.what;
}

TEST(UiShape, VerticesKnowWhereTheyLieInTheirUnturnedRect) {
    UiDrawItem item;
    item.rect = Rect(0, 0, 100, 50);
    item.pivot = {50, 25};
    item.rotation = 90;
    item.imageType = ImageType::Filled;
    item.fillMethod = FillMethod::Horizontal;
    item.fillAmount = 0.5f;
    std::vector<UiVertex> v = UiGeometry::ImageTriangles(item);
    // SetShape works on vertices that ImageTriangles has already turned, so it has to come second
    // and needs the same item. The first vertex stands at (75, -25), which is (25, -50) from the
    // pivot; turned back by 90 degrees that is (-50, -25).
    UiGeometry::SetShape(v, item, 8.0f);
    ASSERT_EQ(v.size(), 6u);
    // The first vertex is the rect's bottom-left corner, turned: in the shape it is (-50, -25).
    EXPECT_NEAR(v[0].shapeX, -50.f, 1e-3f);
    EXPECT_NEAR(v[0].shapeY, -25.f, 1e-3f);
    for (const UiVertex& p : v) {
        EXPECT_EQ(p.halfWidth, 50.f) << "the whole bar's shape, not the filled part's";
        EXPECT_EQ(p.halfHeight, 25.f);
        EXPECT_EQ(p.cornerRadius, 8.f);
        EXPECT_LE(p.shapeX, 0.f + 1e-3f) << "the filled left half";
    }
    // Half of the shorter side is 50 / 2 = 25, so the request for 400 is cut to that. Calling
    // SetShape again on the same vertices replaces the earlier radius of 8.
    UiGeometry::SetShape(v, item, 400.0f);
    EXPECT_EQ(v[0].cornerRadius, 25.f) << "never rounder than half the shorter side";
}

// ---- on screen ----

struct UiStage {
    Engine engine{EngineOptions{1, false}};
    // The renderer is made together with the stage and draws through OpenGL, so a test must open
    // its GlTestWindow first. The engine is declared above because its log is needed here, and it
    // therefore outlives the renderer.
    std::unique_ptr<GlRenderer> renderer = std::make_unique<GlRenderer>(engine.log());
    GameObject* canvas = nullptr;
    UiStage() {
        RenderRegistry::Of(engine).SetScreenSize(kWidth, kHeight);
        EventSystem::Of(engine).SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        GameObject* cam = engine.CreateObject("Cam");
        cam->SetTag(Camera::kMainCameraTag);
        auto* c = cam->AddComponent<Camera>();
        // A black background and white panels make luma a measure of coverage: near 0 is
        // background, near 1 is panel, and values between are edge pixels.
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::black;
        canvas = engine.CreateObject("Canvas");
        // With a constant pixel size one UI unit is one pixel of the shot, which lets the tests
        // name exact pixels.
        canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }
    Image* Panel(const Vector2& at, const Vector2& size, float turn) {
        GameObject* g = engine.CreateObject("Panel", canvas);
        // Anchor and pivot are both the middle, so the offset is measured from the centre of the
        // screen to the centre of the panel, and the turn is about that same point.
        RectTransform::Of(*g).Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        g->transform().SetLocalEulerAngles({0, 0, turn});
        auto* image = g->AddComponent<Image>();
        image->color = Color::white;
        return image;
    }
    std::shared_ptr<Texture> Shot() {
        // One engine frame runs between building the panels and drawing them, so the shot shows a
        // stage that has been updated.
        engine.Step(1, 1.0 / 60);
        renderer->RenderFrame(engine, kWidth, kHeight);
        return renderer->ReadScreen(kWidth, kHeight);
    }
};

// Pixels neither background nor panel: the ones an edge crosses.
int PartPixels(const Texture& t, const Rect& area) {
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
            const float l = testing::Luma(t.GetPixel(x, y));
            // The margins of 0.08 at both ends keep small rounding differences in solid black or
            // white from being counted as edges.
            if (l > 0.08f && l < 0.92f) ++n;
        }
    return n;
}

TEST(UiSmoothEdges, ATurnedPanelsEdgesArePartlyCoveredPixelsNotSteps) {
    testing::GlTestWindow window;
    SMK_REQUIRE_WINDOW(window);
    UiStage s;
    s.Panel({0, 0}, {300, 120}, 30.0f);
    const auto shot = s.Shot();
    // Turned by 30 degrees, the panel reaches 150 cos 30 + 60 sin 30 = 160 px sideways and 150 sin
    // 30 + 60 cos 30 = 127 px up and down, so the 400 x 320 box holds the whole outline.
    const Rect around(kWidth / 2.0f - 200, kHeight / 2.0f - 160, 400, 320);
    // The outline is about 2 (300 + 120) px long; a stepped edge has no part-covered pixels at all.
    EXPECT_GT(PartPixels(*shot, around), 200);
    EXPECT_GT(testing::Luma(shot->GetPixel(kWidth / 2, kHeight / 2)), 0.98f) << "solid inside";
}

TEST(UiSmoothEdges, APlainPanelsCornersAreRoundAndItsSidesStraight) {
    testing::GlTestWindow window;
    SMK_REQUIRE_WINDOW(window);
    UiStage s;
    s.Panel({0, 0}, {300, 120}, 0.0f);
    const auto shot = s.Shot();
    // Screen rows count from the top in the picture; the panel spans x 490..790, y 300..420.
    EXPECT_LT(testing::Luma(shot->GetPixel(490, 300)), 0.1f) << "the very corner is cut away";
    // The far sides are exclusive: x 790 and y 420 are already outside, so (789, 419) is the last
    // pixel of the unrounded rect.
    EXPECT_LT(testing::Luma(shot->GetPixel(789, 419)), 0.1f);
    EXPECT_GT(testing::Luma(shot->GetPixel(490, 360)), 0.98f) << "the middle of a side is drawn whole";
    EXPECT_GT(testing::Luma(shot->GetPixel(640, 300)), 0.98f);
    EXPECT_GT(PartPixels(*shot, Rect(488, 298, 10, 10)), 2) << "the corner's arc is smoothed";
    // The box covers rows 290..309 and so crosses the top side at 300, far from both corners.
    // Smoothing that blurred a side lying exactly on a pixel border would show up here.
    EXPECT_EQ(PartPixels(*shot, Rect(600, 290, 80, 20)), 0) << "a side on whole pixels stays crisp";
}

}  // namespace
}  // namespace smk
