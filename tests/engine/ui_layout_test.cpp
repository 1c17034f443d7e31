// Layout at any window size, the Transform following the layout, and the draw list the renderer
// consumes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace smk {
namespace {

// Each test sets a screen size on the engine's EventSystem, builds a small widget tree under one
// or two canvases and compares the outcome with numbers worked out by hand. Positions and sizes
// are given in canvas units; the canvas scale factor turns them into pixels, with y counted up
// from the bottom. ScreenRect also brings the Transform and the anchored position into step, so
// the Transform test calls it before reading either. The last test checks the list from
// BuildUiDrawList instead: its order, alpha, fill, text and clipping.
constexpr float kTol = 1e-3f;

// x and y are the lower left corner in pixels. The label is printed with a failure, which tells
// the cases of a loop apart.
void ExpectRect(const Rect& got, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(got.x, x, kTol) << what;
    EXPECT_NEAR(got.y, y, kTol) << what;
    EXPECT_NEAR(got.width, w, kTol) << what;
    EXPECT_NEAR(got.height, h, kTol) << what;
}

TEST(UiLayout, OneAnchoredLayoutAtTwoWindowSizesScalesWithTheReferenceResolution) {
    struct Case {
        Vector2 window;
        float match;
        float scale;  // pixels per canvas unit
    };
    // At 1920x540 the width ratio is 1 and the height ratio 0.5. Their base-2 logs are 0 and -1,
    // the middle is -0.5, and 2^-0.5 is about 0.707; a plain average would give 0.75.
    const float halfStep = std::sqrt(0.5f);  // halfway (on the log scale) between 1 and 0.5
    // Match 0 follows the width alone and match 1 the height alone, which only the 1920x540 rows
    // can show. In the other windows both ratios are equal, so the match value makes no
    // difference.
    const std::vector<Case> cases = {
        {{1920.0f, 1080.0f}, 0.5f, 1.0f},  {{960.0f, 540.0f}, 0.5f, 0.5f},  {{3840.0f, 2160.0f}, 0.0f, 2.0f},
        {{1920.0f, 540.0f}, 0.0f, 1.0f},   {{1920.0f, 540.0f}, 1.0f, 0.5f}, {{1920.0f, 540.0f}, 0.5f, halfStep},
    };
    for (const Case& c : cases) {
        Engine engine({1, false});
        EventSystem::Of(engine).SetScreenSize(c.window);
        GameObject* cv = engine.CreateObject("Canvas");
        auto* canvas = cv->AddComponent<Canvas>();
        canvas->referenceResolution = {1920.0f, 1080.0f};
        canvas->matchWidthOrHeight = c.match;
        // The mini-map: pinned 20 in from the right edge and 30 up from the bottom, 200 x 100.
        GameObject* map = engine.CreateObject("MiniMap", cv);
        RectTransform& mrt = RectTransform::Of(*map);
        // Anchor and pivot are both the lower right corner, so the right edge lies 20 units in and
        // the left edge 220. At 960x540 with scale 0.5 that is x = 960 - 110 = 850, y = 15 and 100
        // x 50 pixels.
        mrt.Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-20.0f, 30.0f}, {200.0f, 100.0f});
        // Its frame stretches over it with a 10-unit border.
        GameObject* frame = engine.CreateObject("Frame", map);
        // The first offset moves the lower left corner in and the second the upper right one, so
        // 200 x 100 becomes 180 x 80. The left edge is then 210 units from the window's right
        // edge.
        RectTransform::Of(*frame).Stretch({10.0f, 10.0f}, {-10.0f, -10.0f});

        const std::string what = std::to_string(c.window.x) + "x" + std::to_string(c.window.y) + " match " +
                                 std::to_string(c.match);
        const float s = c.scale, w = c.window.x;
        EXPECT_NEAR(canvas->ScaleFactor(), s, kTol) << what;
        ExpectRect(mrt.ScreenRect(), w - 220.0f * s, 30.0f * s, 200.0f * s, 100.0f * s, what);
        ExpectRect(RectTransform::Of(*frame).ScreenRect(), w - 210.0f * s, 40.0f * s, 180.0f * s, 80.0f * s, what);
    }
}

TEST(UiLayout, ConstantPixelSizeIgnoresTheWindow) {
    Engine engine({1, false});
    EventSystem::Of(engine).SetScreenSize({800.0f, 600.0f});
    GameObject* cv = engine.CreateObject("Canvas");
    auto* canvas = cv->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.0f;
    GameObject* g = engine.CreateObject("Badge", cv);
    // Factor 2 doubles the offsets as well as the size: the top edge is at 600 - 10 = 590 and the
    // bottom edge, 40 pixels lower, at 550.
    RectTransform::Of(*g).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {5.0f, -5.0f}, {50.0f, 20.0f});
    ExpectRect(RectTransform::Of(*g).ScreenRect(), 10.0f, 600.0f - 10.0f - 40.0f, 100.0f, 40.0f, "top-left badge");
}

TEST(UiLayout, TheTransformFollowsTheLayoutInScreenPixels) {
    Engine engine({1, false});
    EventSystem::Of(engine).SetScreenSize({960.0f, 540.0f});  // scale 0.5
    GameObject* cv = engine.CreateObject("Canvas");
    cv->AddComponent<Canvas>();
    GameObject* left = engine.CreateObject("LeftButton", cv);
    // The pivot is the middle of the button, so the Transform's position and the centre of the
    // rect must be the same point: 150 units x 0.5 = 75 pixels.
    RectTransform::Of(*left).Place({0.0f, 0.0f}, {0.5f, 0.5f}, {150.0f, 150.0f}, {200.0f, 200.0f});
    GameObject* group = engine.CreateObject("Pedals", cv);
    RectTransform::Of(*group).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-50.0f, 50.0f}, {600.0f, 300.0f});
    GameObject* brake = engine.CreateObject("BrakeButton", group);
    RectTransform& brt = RectTransform::Of(*brake);
    brt.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});

    const Rect leftRect = RectTransform::Of(*left).ScreenRect();
    const Vector3 leftWorld = left->transform().position();
    EXPECT_NEAR(leftWorld.x, leftRect.center().x, kTol);
    EXPECT_NEAR(leftWorld.y, leftRect.center().y, kTol);
    EXPECT_NEAR(leftRect.center().x, 75.0f, kTol);

    // Moving the brake onto the left button's world position puts it there on screen.
    (void)brt.ScreenRect();  // a layout pass places the Transform
    // Read only after the layout pass above; before it the Transform need not hold the laid-out
    // position yet.
    const Vector3 brakeHome = brake->transform().position();
    // The brake hangs under the Pedals group, which is anchored at the opposite corner, so the
    // layout has to turn this world position into an offset within that group.
    brake->transform().SetPosition(leftWorld);
    EXPECT_NEAR(brt.ScreenRect().center().x, leftRect.center().x, kTol);
    EXPECT_NEAR(brt.ScreenRect().center().y, leftRect.center().y, kTol);
    brake->transform().SetPosition(brakeHome);
    (void)brt.ScreenRect();  // the anchored position catches up at the next layout pass
    EXPECT_NEAR(brt.anchoredPosition.x, 0.0f, kTol) << "back home is the authored spot";
    EXPECT_NEAR(brt.anchoredPosition.y, 0.0f, kTol);

    // Scale grows the rect about its pivot.
    brake->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // The pivot is the centre of the brake, so the rect grows equally to both sides and its centre
    // stays on the Transform.
    const Rect scaled = brt.ScreenRect();
    EXPECT_NEAR(scaled.width, 200.0f, kTol);  // 200 units x 2 x 0.5 pixels per unit
    EXPECT_NEAR(scaled.center().x, brake->transform().position().x, kTol);
}

TEST(UiLayout, TheDrawListFollowsCanvasOrderAndTreeOrderWithGroupAlpha) {
    Engine engine({1, false});
    EventSystem::Of(engine).SetScreenSize({1920.0f, 1080.0f});
    auto makeCanvas = [&](const char* name, int order) {
        GameObject* g = engine.CreateObject(name);
        g->AddComponent<Canvas>()->sortingOrder = order;
        return g;
    };
    // Images share one size and place, because this test looks at order and colour and not at
    // where they lie.
    auto image = [&](const char* name, GameObject* parent, Color color) {
        GameObject* g = engine.CreateObject(name, parent);
        RectTransform::Of(*g).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.0f, 100.0f});
        g->AddComponent<Image>()->color = color;
        return g;
    };
    GameObject* hud = makeCanvas("HudCanvas", 1);  // made first, drawn last
    GameObject* menu = makeCanvas("MenuCanvas", 0);
    image("Fade", hud, Color::black);
    GameObject* panel = image("Panel", menu, {1.0f, 1.0f, 1.0f, 0.8f});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* bar = image("LevelFill", panel, Color::green);
    // The bar is inside Panel, so both groups apply: 1 x 0.5 x 0.5 = 0.25. Panel's own image alpha
    // of 0.8 is not passed down to it.
    bar->AddComponent<CanvasGroup>()->alpha = 0.5f;
    bar->GetComponent<Image>()->type = ImageType::Filled;
    bar->GetComponent<Image>()->fillMethod = FillMethod::Radial360;
    // Out of range on purpose, so that the clamp to 1 shows in the draw item.
    bar->GetComponent<Image>()->SetFillAmount(1.7f);
    GameObject* label = engine.CreateObject("PlayerCoinsText", menu);
    RectTransform::Of(*label).Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = "1,234";
    text->fontSize = 32;
    text->alignment = TextAnchor::MiddleRight;
    image("Hidden", menu, Color::red)->SetActive(false);
    GameObject* needle = image("RPMNeedle", menu, Color::white);
    needle->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    // The mask is on the needle itself, and the needle's own draw item is expected to be marked as
    // clipped.
    needle->AddComponent<RectMask>();

    const std::vector<UiDrawItem> items = BuildUiDrawList(engine);
    std::vector<std::string> order;
    for (const UiDrawItem& it : items) order.push_back(it.object->name());
    // The canvas with the lower sortingOrder comes first. Within it a parent precedes its child,
    // and the child precedes the parent's next sibling, so LevelFill stands between Panel and the
    // label. The inactive image is left out.
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "LevelFill", "PlayerCoinsText", "RPMNeedle", "Fade"}));
    // Stops the test on a wrong count, since the checks below index up to items[4] and the order
    // check above does not stop it.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.25f) << "nested groups multiply";
    EXPECT_EQ(items[1].fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(items[1].fillAmount, 1.0f) << "fill amounts are clamped to 0..1";
    EXPECT_EQ(items[2].kind, UiDrawKind::Text);
    EXPECT_EQ(items[2].text, "1,234");
    EXPECT_EQ(items[2].fontSize, 32);
    EXPECT_EQ(items[2].alignment, TextAnchor::MiddleRight);
    ExpectRect(items[2].rect, 0.0f, 0.0f, 1920.0f, 1080.0f, "stretched label");
    EXPECT_NEAR(items[3].rotation, -90.0f, kTol);
    EXPECT_TRUE(items[3].clipped);
    EXPECT_EQ(items[4].canvasSortingOrder, 1);
    EXPECT_EQ(items[4].color, Color::black);

    // With the menu canvas off, its four items go and only Fade on the HUD canvas remains.
    menu->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(BuildUiDrawList(engine).size(), 1u) << "a disabled canvas draws nothing";
}

}  // namespace
}  // namespace smk
