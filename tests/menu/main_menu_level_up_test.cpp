// Level-ups become visible and are rewarded in the menu: detection against the saved level, the
// rewards, the panel and its bars, skipping, and the developer console's jump to the top level.
#include <gtest/gtest.h>

#include "core/SavedStateKeys.h"
#include "engine/math/NumberFormat.h"
#include "menu/LevelUpAnimation.h"
#include "menu/ProfileMath.h"
#include "menu_test_scene.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;
using menu_test::MenuTestScene;

// Steps frame by frame until the level-up routine has ended (bounded, so a stuck routine fails).
void RunLevelUpToTheEnd(MenuTestScene& s) {
    // Thirty seconds of game time turned into a number of frames, which is 1800 at sixty frames a
    // second.
    const int limit = static_cast<int>(30.0 / menu_test::kFrame);
    for (int i = 0; i < limit && s.menu->levelUpRunning(); ++i) s.engine.Step(1, menu_test::kFrame);
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_FALSE(s.menu->levelUpRunning());
}

TEST(MainMenuLevelUp, ANewProfileLevelsUpOnceTo10100CoinsAndOneBox) {
    MenuTestScene s;
    MainMenuManager& m = s.Load();
    // No level is saved yet and the fresh profile derives level 1, so one level is new: it pays
    // 100 x 1 coins and one box.
    EXPECT_EQ(m.GetPlayerLevel(), 1);
    EXPECT_TRUE(m.levelUpRunning());
    // The rewards come before anything is shown.
    EXPECT_EQ(m.GetPlayerCoins(), Keys::kStartingPlayerCoins + 100);
    EXPECT_EQ(s.store->GetInt(Keys::kCoins), 10100);
    EXPECT_EQ(s.store->GetInt(Keys::kMisteryBox), 1);
    EXPECT_EQ(s.store->GetInt(Keys::kPlayerLevel), 1);
    RunLevelUpToTheEnd(s);
    EXPECT_EQ(s.TextOf("PlayerCoinsText"), "10,100");
    EXPECT_EQ(s.TextOf("MisteryBoxAmounttext"), "1");
    EXPECT_EQ(m.shownPanel(), "MainPanel");
    // The next visit finds the level rewarded and runs nothing.
    MenuTestScene again;
    // A second engine on the same store plays the next visit. The service must be replaced as
    // well, or the menu would read the new scene's own empty store.
    again.store = s.store;
    again.engine.services().Set<ISavedStore>(again.store);
    MainMenuManager& next = again.Load();
    EXPECT_FALSE(next.levelUpRunning());
    EXPECT_EQ(next.GetPlayerCoins(), 10100);
    EXPECT_EQ(next.GetPlayerMisteryBox(), 1);
}

TEST(MainMenuLevelUp, EachNewLevelPaysAHundredTimesItselfAndABox) {
    // The level is the points divided by 600, rounded down, plus one: 3000 points give level 6.
    // From a stored level 4 that makes two new levels, hence two boxes.
    struct Case {
        int storedLevel;
        float points;
        int coins;
        int boxes;
    };
    // Level 4 to 6 pays 600 + 500; level 1 to 3 pays 300 + 200; level 9 to 11 pays 1100 + 1000.
    for (Case c : {Case{4, 3000.0f, 1100, 2}, Case{1, 1200.0f, 500, 2}, Case{9, 6000.0f, 2100, 2}}) {
        MenuTestScene s;
        // Without a stored balance the profile would start with 10000 coins, and the balance would
        // no longer equal the reward.
        s.store->SetInt(Keys::kCoins, 0);
        s.store->SetInt(Keys::kPlayerLevel, c.storedLevel);
        s.store->SetFloat(Keys::kPlayerLevelPoints, c.points);
        MainMenuManager& m = s.Load();
        EXPECT_EQ(m.newLevelDiff, c.boxes);
        EXPECT_EQ(m.GetPlayerCoins(), c.coins) << c.storedLevel;
        EXPECT_EQ(s.store->GetInt(Keys::kMisteryBox), c.boxes);
        // The reward texts are read once the panel has opened, so the test waits out the panel's
        // delay and a little more.
        s.Seconds(LevelUpAnimation::kPanelDelaySeconds + 0.05);
        EXPECT_EQ(s.TextOf("playerLevelRewardAText"),
                  "+" + FormatN0(c.boxes) + MainMenuManager::kMisteryBoxRewardFallback);
        EXPECT_EQ(s.TextOf("playerLevelRewardBText"), "+" + FormatN0(c.coins) + "$");
        EXPECT_EQ(s.TextOf("playerLevelTextAnimationPanel"), FormatN0(m.GetPlayerLevel()));
    }
}

TEST(MainMenuLevelUp, ASavedLevelAboveTheDerivedOneGivesNoLevelUp) {
    MenuTestScene s;
    // The difference would be 3 - 12 = -9. It must count as no level-up, and not take boxes away.
    s.store->SetInt(Keys::kPlayerLevel, 12);
    s.store->SetFloat(Keys::kPlayerLevelPoints, 1200.0f);  // level 3
    MainMenuManager& m = s.Load();
    EXPECT_FALSE(m.levelUpRunning());
    EXPECT_EQ(s.store->GetInt(Keys::kPlayerLevel), 12) << "the saved level is never lowered";
    EXPECT_EQ(m.GetPlayerMisteryBox(), 0);
    EXPECT_EQ(m.shownPanel(), "MainPanel");
}

TEST(MainMenuLevelUp, ThePanelBarFillsInFiveSecondsThenTheMainBarRunsDown) {
    MenuTestScene s;
    s.store->SetInt(Keys::kPlayerLevel, 2);
    s.store->SetFloat(Keys::kPlayerLevelPoints, 1500.0f);  // level 3, half way to level 4
    MainMenuManager& m = s.Load();
    s.Seconds(LevelUpAnimation::kPanelDelaySeconds + 0.05);
    EXPECT_EQ(m.shownPanel(), s.menu->IncreasedLevelAnimationPanel->name());
    EXPECT_EQ(s.Playing(MainMenuManager::kSoundLevelUpPanel), 1);
    s.Seconds(2.5);  // half of the five seconds
    const float half = s.ImageOf("playerLevelFillAnimationPanel")->fillAmount();
    // About 2.55 of the five seconds have passed since the panel opened, which gives 0.51; the
    // tolerance covers that and a frame or so.
    EXPECT_NEAR(half, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(s.ImageOf("playerLevelFillAnimationPanelGlow")->fillAmount(), half);
    EXPECT_FLOAT_EQ(s.ImageOf("playerLevelHaloGlow")->color.a, half);
    // This brings the time since opening to about 5.15 seconds, just past the full bar, when the
    // second sound plays and the main panel returns.
    s.Seconds(2.6);
    EXPECT_EQ(s.Playing(MainMenuManager::kSoundLevelUpFull), 1);
    EXPECT_TRUE(s.menu->newLevelParticles->isPlaying());
    EXPECT_EQ(m.shownPanel(), "MainPanel");
    RunLevelUpToTheEnd(s);
    const float fill = s.ImageOf("playerLevelFill")->fillAmount();
    // The main bar drains in steps of one frame and may stop up to one step below its target. So
    // it must not end above levelFill, and may miss it by the drain speed times one frame.
    EXPECT_LE(fill, m.levelFill);
    EXPECT_NEAR(fill, m.levelFill, LevelUpAnimation::kMainBarDrainSpeed * menu_test::kFrame);
}

TEST(MainMenuLevelUp, SkippingOpensTheMainPanelAtOnceAndKeepsItThere) {
    MenuTestScene s;
    MainMenuManager& m = s.Load();
    s.Seconds(1.0);
    m.SkipLevelAnimation();
    EXPECT_EQ(m.shownPanel(), "MainPanel");
    // The routine still runs after the skip. Opening another panel now shows whether its end would
    // bring the main panel back over the player's choice.
    m.OpenCredits();
    RunLevelUpToTheEnd(s);
    EXPECT_EQ(m.shownPanel(), s.menu->CreditsPanel->name()) << "a skipped level-up does not open the main panel again";
    EXPECT_EQ(m.GetPlayerCoins(), 10100) << "skipping keeps the rewards";
}

TEST(MainMenuLevelUp, TheConsoleJumpToTheTopLevelPaysBoxesButNoOverflowingCoins) {
    MenuTestScene s;
    s.store->SetInt(Keys::kCoins, 5000);
    // At 600 points a level this would be far beyond level 9999, so the level is capped there. No
    // level is saved, so all 9999 count as new.
    s.store->SetFloat(Keys::kPlayerLevelPoints, 25'000'000.0f);
    MainMenuManager& m = s.Load();
    EXPECT_EQ(m.GetPlayerLevel(), ProfileMath::kMaxLevel);
    EXPECT_EQ(m.newLevelDiff, ProfileMath::kMaxLevel);
    // 100 x (1 + ... + 9999) is about 5 billion: more than a balance may hold, so nothing is paid.
    EXPECT_EQ(m.GetPlayerCoins(), 5000);
    EXPECT_EQ(s.store->GetInt(Keys::kCoins), 5000);
    EXPECT_EQ(m.lastLevelUpCoins(), 0);
    // Boxes are paid even though the coins were dropped; the two rewards don't depend on each
    // other.
    EXPECT_EQ(m.GetPlayerMisteryBox(), ProfileMath::kMaxLevel);
    EXPECT_EQ(s.store->GetInt(Keys::kPlayerLevel), ProfileMath::kMaxLevel);
    s.Seconds(LevelUpAnimation::kPanelDelaySeconds + 0.05);
    EXPECT_EQ(s.TextOf("playerLevelRewardBText"), "+0$") << "the panel shows what was paid";
    EXPECT_EQ(s.TextOf("playerLevelTextAnimationPanel"), "9,999");
}

TEST(MainMenuLevelUp, AJumpThatStillFitsIsPaidInFull) {
    MenuTestScene s;
    s.store->SetInt(Keys::kCoins, 0);
    // Level 6553 pays 100 x (6553 x 6554 / 2) = 2,147,418,100 coins. Level 6554 would add 655,400
    // more and pass the largest balance of 2,147,483,639, so this is the highest jump from nothing
    // that is still paid.
    s.store->SetFloat(Keys::kPlayerLevelPoints, 6552.0f * ProfileMath::kPointsPerLevel);  // level 6553
    MainMenuManager& m = s.Load();
    // The sum is held in 64 bits because at higher levels it outgrows an int.
    const std::int64_t sum = ProfileMath::LevelUpCoins(6553, 6553);
    ASSERT_LE(sum, ProfileMath::kMaxCoins);
    EXPECT_EQ(m.GetPlayerCoins(), sum);
    EXPECT_EQ(m.lastLevelUpCoins(), sum);
}

}  // namespace
}  // namespace smk
