// The name tag: distances and scale clamps, the near and far views, the gold badge, a peer's
// index past the pictures, and hiding for a screenshot.
#include <gtest/gtest.h>

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/resources/Texture.h"
#include "hud/WorldLabel.h"
#include "multiplayer/NameTagRules.h"
#include "multiplayer/PlayerNickname.h"

namespace smk {
namespace {

// Checks the distance rules as plain functions, then a PlayerNickname tag wired by hand. A test
// first gives the tag its data with SetupPlayerNickname, then moves it with At, whose frame lets
// the tag choose its panel and scale. The manager's two screenshot events hide the tag and let it
// come back.
constexpr double kFrame = 1.0 / 60.0;

TEST(NameTagRules, ScaleClampsAndTheThirtyMetreSwitch) {
    struct Case {
        float distance;
        float scale;
        bool near;
        const char* text;
    };
    // The scale is the distance divided by 20, held between 1 and 100: 10 m gives 0.5 and becomes
    // 1, 100 m gives 5, 2500 m gives 125 and becomes 100. The near view ends below 30 m exactly,
    // while the text is rounded, so 29.9 m reads "30m" and is still near.
    for (const Case& c : {Case{10.f, 1.f, true, "10m"}, Case{29.9f, 1.495f, true, "30m"}, Case{30.f, 1.5f, false, "30m"},
                          Case{100.f, 5.f, false, "100m"}, Case{2500.f, 100.f, false, "2,500m"},
                          Case{9000.f, 100.f, false, "9,000m"}}) {
        EXPECT_FLOAT_EQ(NameTagRules::ScaleAt(c.distance), c.scale) << c.distance;
        EXPECT_EQ(NameTagRules::ShowsNearView(c.distance), c.near) << c.distance;
        EXPECT_EQ(NameTagRules::DistanceText(c.distance), c.text) << c.distance;
    }
}

class NameTagTest : public ::testing::Test {
protected:
    NameTagTest() : engine({5, false}) {
        Engine::BuildScope scope(engine);
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        camera = cam;
        manager = engine.CreateObject("GameplaySceneManager")->AddComponent<GameplaySceneManager>();
        GameObject* t = engine.CreateObject("PlayerNickname");
        tag = t->AddComponent<PlayerNickname>();
        GameObject* main = engine.CreateObject("MainPanel", t);
        GameObject* far = engine.CreateObject("DistancePanel", t);
        tag->MainPanel = main;
        tag->DistancePanel = far;
        auto label = [&](GameObject* parent, const char* name) { return engine.CreateObject(name, parent)->AddComponent<WorldLabel>(); };
        tag->nicknameText = label(main, "nicknameText");
        tag->levelText = label(main, "levelText");
        tag->badgeImage = label(main, "badgeImage");
        tag->platformImage = label(main, "platformImage");
        tag->backgroundImage = label(main, "backgroundImage");
        tag->nicknameFarText = label(far, "nicknameFarText");
        tag->distanceText = label(far, "distanceText");
        // Three badges make index 2 the top one, which is gold; the single platform picture leaves
        // 0 as its one valid index.
        for (int i = 0; i < 3; ++i) {
            tag->badgeIcons.push_back(std::make_shared<Texture>("badge" + std::to_string(i), 2, 2));
            tag->backgroundLegendaryety.push_back(std::make_shared<Texture>("back" + std::to_string(i), 2, 2));
        }
        tag->platformIcons.push_back(std::make_shared<Texture>("phone", 2, 2));
    }
    // The camera is never moved, so the z position is the distance to it. The frame is needed
    // because the panels and the scale follow on an update, not on the move.
    void At(float metres) {
        tag->transform().SetPosition({0, 0, metres});
        engine.Step(1, kFrame);
    }
    bool NearShown() const { return tag->MainPanel->activeSelf(); }
    bool FarShown() const { return tag->DistancePanel->activeSelf(); }

    Engine engine;
    GameObject* camera = nullptr;
    GameplaySceneManager* manager = nullptr;
    PlayerNickname* tag = nullptr;
};

TEST_F(NameTagTest, HiddenUntilItHasAPlayersData) {
    At(10.f);
    EXPECT_FALSE(NearShown());
    EXPECT_FALSE(FarShown());
    // The arguments are the name, the badge index, the background index, the level and the
    // platform index.
    tag->SetupPlayerNickname("Bob", 2, 0, 1234, 0);
    At(10.f);
    EXPECT_TRUE(NearShown());
    EXPECT_EQ(tag->nicknameText->text, "Bob");
    EXPECT_EQ(tag->nicknameFarText->text, "Bob");
    EXPECT_EQ(tag->levelText->text, "1,234");
}

TEST_F(NameTagTest, NearBelowThirtyMetresFarFromThirtyWithTheDistanceText) {
    tag->SetupPlayerNickname("Bob", 2, 0, 1, 0);
    At(29.9f);
    EXPECT_TRUE(NearShown());
    EXPECT_FALSE(FarShown());
    At(30.f);
    EXPECT_FALSE(NearShown());
    EXPECT_TRUE(FarShown());
    EXPECT_EQ(tag->distanceText->text, "30m");
    // One axis is checked at each distance: 100 / 20 = 5, then 10 m held at 1, then 4000 / 20 =
    // 200 held at 100.
    At(100.f);
    EXPECT_FLOAT_EQ(tag->transform().localScale().x, 5.f);
    At(10.f);
    EXPECT_FLOAT_EQ(tag->transform().localScale().y, 1.f);
    At(4000.f);
    EXPECT_FLOAT_EQ(tag->transform().localScale().z, 100.f);
}

TEST_F(NameTagTest, TheTopBadgeIsGoldAnyOtherWhite) {
    tag->SetupPlayerNickname("Gold", 2, 0, 1, 0);
    // No frame is stepped here: colours and pictures are set by the setup call itself.
    EXPECT_EQ(tag->nicknameText->color, NameTagRules::kGold);
    EXPECT_EQ(tag->badgeImage->color, NameTagRules::kGold);
    EXPECT_EQ(tag->badgeImage->sprite, tag->badgeIcons[2]);
    EXPECT_EQ(tag->backgroundImage->sprite, tag->backgroundLegendaryety[2]);
    // Setting up again must also undo the gold of the first call.
    tag->SetupPlayerNickname("Plain", 1, 2, 1, 0);
    EXPECT_EQ(tag->nicknameText->color, Color::white);
    EXPECT_EQ(tag->levelText->color, Color::white);
    // The background follows the badge, not the background index.
    EXPECT_EQ(tag->backgroundImage->sprite, tag->backgroundLegendaryety[1]);
}

TEST_F(NameTagTest, AnIndexPastThePicturesShowsNoPictureAndNoFault) {
    // The badge index is past the end and the platform index is below zero. Both leave an empty
    // picture, and the tag still counts as having its data.
    tag->SetupPlayerNickname("Odd", 99, 0, 1, -4);
    EXPECT_EQ(tag->badgeImage->sprite, nullptr);
    EXPECT_EQ(tag->platformImage->sprite, nullptr);
    EXPECT_TRUE(tag->nickEnabled);
}

TEST_F(NameTagTest, AScreenshotHidesShownTagsUntilTheFrameAfterIt) {
    tag->SetupPlayerNickname("Bob", 2, 0, 1, 0);
    At(10.f);
    ASSERT_TRUE(NearShown());
    manager->OnScreenShotStarted.Invoke();
    // Several frames at a distance that would show the near view, to see that the updates do not
    // bring it back during the screenshot.
    engine.Step(3, kFrame);
    EXPECT_FALSE(NearShown());
    EXPECT_FALSE(FarShown());
    manager->OnScreenShotFinished.Invoke();
    // The finish event shows nothing yet; the next update does, so the tag stays out of the frame
    // being captured.
    EXPECT_FALSE(NearShown());
    engine.Step(1, kFrame);
    EXPECT_TRUE(NearShown());
}

TEST_F(NameTagTest, ATagWithoutDataStaysHiddenAfterAScreenshot) {
    engine.Step(1, kFrame);
    manager->OnScreenShotStarted.Invoke();
    // The end of a screenshot must not switch on a tag that was hidden for want of data.
    manager->OnScreenShotFinished.Invoke();
    At(10.f);
    EXPECT_FALSE(NearShown());
    EXPECT_FALSE(FarShown());
}

}  // namespace
}  // namespace smk
