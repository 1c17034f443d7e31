// The menu's mystery box panel on the real menu scene and a real SQLite store: a box is used up
// the moment it starts opening, the drawn content is shown at the box and in the prompt, and
// accepting pays it (coins through the balance's bound, or the car unlocked), with the counts
// and the buttons as the player sees them afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "menu_session.h"

#include "core/SavedStateKeys.h"
#include "engine/render/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/GameData.h"
#include "menu/MainMenuManager.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;
using menu_session::kFrame;
using menu_session::MenuSession;
using Kind = MisteryBoxContentType;

// A player at level 1 with the given boxes and coins; the device's language is left to the locale.
struct BoxSession : MenuSession {
    // Both values go into the store before any test calls Open(), so the menu starts on them. The
    // default of 10000 coins is the base of the sums expected below, such as 10000 + 5000 = 15000.
    explicit BoxSession(int boxes, int coins = 10000) : MenuSession({.seed = 27, .language = ""}) {
        store->SetInt(Keys::kCoins, coins);
        store->SetInt(Keys::kMisteryBox, boxes);
    }
    // A table of one entry, so a test knows what the box holds.
    MainMenuManager& OpenWith(MisteryBoxContent only) {
        // The menu has to be open first, because the new entry borrows its model from the table
        // the menu came with. That table must not be empty, as front() is taken without a check.
        MainMenuManager& m = Open();
        only.ContentModel = m.MisteryBoxContents.front().ContentModel;
        m.MisteryBoxContents = {std::move(only)};
        return m;
    }
    // A key that was never written reads as -1, so an expected 0 proves that a zero was really
    // saved.
    int Saved(std::string_view key) const { return store->GetInt(key, -1); }
};

// With a weight of 1 and no rival in the table, this entry is the one drawn. The description has
// no thousands separator: 5000 gives "+5000$", while the currency label shows "15,000".
MisteryBoxContent Money(int coins) {
    MisteryBoxContent c;
    c.ContentType = Kind::Money;
    c.ContentMoney = coins;
    c.Description = "+" + std::to_string(coins) + "$";
    c.Probability = 1.0f;
    return c;
}
// Description stays empty on purpose of the car test, which expects the prompt to hide its
// description strip for such an entry.
MisteryBoxContent Car(const std::string& name) {
    MisteryBoxContent c;
    c.ContentType = Kind::Car;
    c.ContentCarName = name;
    c.Probability = 1.0f;
    return c;
}

TEST(MysteryBoxScene, OpeningTheLastBoxUsesItUpAtOncePaysItsCoinsAndDimsTheButton) {
    BoxSession s(1);
    MainMenuManager& m = s.OpenWith(Money(5000));
    m.OpenMisteryBoxPanel();
    EXPECT_EQ(m.shownPanel(), "MisteryBoxPanel");
    EXPECT_TRUE(s.Active("MisteryBoxContainer"));
    EXPECT_FALSE(s.Active("MisteryBoxPromptPanel"));
    EXPECT_FLOAT_EQ(m.OpenMisteryBoxButtonImage->color.a, 1.0f);

    // No frame runs between this call and the checks down to the next Step, so the saved count,
    // the sound and the hidden buttons must all change inside the call itself.
    m.OpenMisteryBox();
    EXPECT_EQ(m.lastMenuSound(), MainMenuManager::kSoundBoxOpening);
    EXPECT_EQ(s.Saved(Keys::kMisteryBox), 0) << "the box is used up before anything is drawn";
    EXPECT_FALSE(s.Active("OpenMisteryBoxButton"));
    EXPECT_FALSE(s.Active("MisteryBoxTopUI"));
    s.engine.Step(1, kFrame);
    ASSERT_TRUE(m.MisteryBoxContentPreview) << "the drawn content stands at the box";
    const Vector3 point = m.MisteryBoxContentInstancePoint->transform().position();
    EXPECT_LT((m.MisteryBoxContentPreview->transform().position() - point).Magnitude(), 1e-4f);
    EXPECT_EQ(m.MisteryBoxAnimator->currentStateName(), MainMenuManager::kOpeningMisteryBoxState);

    // The two waits straddle the five seconds of the opening: a little over 4.9 s in there is no
    // prompt yet, and 0.2 s later, at about 5.1 s, it is up.
    s.Seconds(4.9);
    EXPECT_FALSE(s.Active("MisteryBoxPromptPanel")) << "the prompt waits for the opening";
    s.Seconds(0.2);
    ASSERT_TRUE(s.Active("MisteryBoxPromptPanel"));
    EXPECT_EQ(m.lastMenuSound(), MainMenuManager::kSoundReveal);
    EXPECT_TRUE(s.Active("MisteryBoxPromptDescriptionPanel"));
    EXPECT_EQ(m.MisteryBoxDescriptionTextPromptPanel->text, "+5000$");

    m.AcceptMisteryBoxContent();
    EXPECT_EQ(s.Saved(Keys::kCoins), 15000);
    EXPECT_EQ(m.MisteryBoxCurrencyText->text, "15,000");
    EXPECT_EQ(m.lastMenuSound(), MainMenuManager::kSoundChoice);
    EXPECT_FALSE(s.Active("MisteryBoxPromptPanel"));
    EXPECT_TRUE(s.Active("OpenMisteryBoxButton"));
    EXPECT_TRUE(s.Active("MisteryBoxTopUI"));
    // The button comes back after accepting, but faded to 0.3 since no box is left; it is dimmed
    // rather than hidden.
    EXPECT_FLOAT_EQ(m.OpenMisteryBoxButtonImage->color.a, 0.3f);
    // The removed preview and the animator's return to idle are looked at only after a frame has
    // run.
    s.engine.Step(1, kFrame);
    EXPECT_FALSE(m.MisteryBoxContentPreview);
    EXPECT_EQ(m.MisteryBoxAnimator->currentStateName(), MainMenuManager::kMisteryBoxIdleState);

    // The dimmed button can still be pressed. With zero boxes the call must refuse, start no
    // opening and leave the count at 0 rather than take it below.
    m.OpenMisteryBox();
    EXPECT_EQ(m.lastMenuSound(), MainMenuManager::kSoundRefused);
    EXPECT_EQ(s.Saved(Keys::kMisteryBox), 0);
    EXPECT_FALSE(m.misteryBoxOpening());
}

TEST(MysteryBoxScene, CoinsBeyondTheBoundAreNotGivenButTheBoxIsStillUsed) {
    // This is 647 short of the largest int, 2147483647. A prize of 640 is refused and one of 639
    // is paid, which pins the highest balance reached from here at 2147483639.
    constexpr int kNearTop = 2147483000;
    BoxSession s(2, kNearTop);
    MainMenuManager& m = s.OpenWith(Money(640));
    m.OpenMisteryBoxPanel();
    m.OpenMisteryBox();
    s.Seconds(5.1);
    m.AcceptMisteryBoxContent();
    // The prize is refused whole, not cut down to what would still fit, so the balance stays
    // exactly as it was.
    EXPECT_EQ(s.Saved(Keys::kCoins), kNearTop);
    EXPECT_EQ(m.GetPlayerCoins(), kNearTop);
    EXPECT_EQ(s.Saved(Keys::kMisteryBox), 1);
    EXPECT_TRUE(s.Active("OpenMisteryBoxButton"));
    EXPECT_FLOAT_EQ(m.OpenMisteryBoxButtonImage->color.a, 1.0f) << "one box is left";

    // The entry is changed in place, so the second box holds one coin less and keeps its borrowed
    // model.
    m.MisteryBoxContents.front().ContentMoney = 639;
    m.OpenMisteryBox();
    s.Seconds(5.1);
    m.AcceptMisteryBoxContent();
    EXPECT_EQ(s.Saved(Keys::kCoins), kNearTop + 639) << "up to the bound it is paid";
}

TEST(MysteryBoxScene, ACarContentUnlocksTheCarAndAnOwnedOneStaysOwnedWithNothingElse) {
    BoxSession s(2);
    const std::string key = Keys::CarKey("Mako", Keys::kUnlockedSuffix);
    ASSERT_EQ(s.store->GetInt(key, 0), 0);
    MainMenuManager& m = s.OpenWith(Car("Mako"));
    m.OpenMisteryBoxPanel();
    // The first round unlocks the car and the second draws it again when it is already owned. The
    // flag stays 1 and the coins stay 10000 both times, so a duplicate is not turned into money,
    // yet both boxes are spent.
    for (int round = 0; round < 2; ++round) {
        m.OpenMisteryBox();
        s.Seconds(5.1);
        EXPECT_FALSE(s.Active("MisteryBoxPromptDescriptionPanel")) << "no description, no strip";
        m.AcceptMisteryBoxContent();
        EXPECT_EQ(s.store->GetInt(key, 0), 1) << "round " << round;
        EXPECT_EQ(s.Saved(Keys::kCoins), 10000) << "round " << round;
    }
    EXPECT_EQ(s.Saved(Keys::kMisteryBox), 0);
}

TEST(MysteryBoxScene, ATableWithNothingToDrawGivesTheBoxBack) {
    BoxSession s(1);
    MisteryBoxContent zero = Money(100);
    zero.Probability = 0.0f;
    MainMenuManager& m = s.OpenWith(zero);
    // Zero and NaN are the two weights tried here, and neither may be drawn. This entry is added
    // after OpenWith, which replaces the whole table.
    m.MisteryBoxContents.push_back(Money(200));
    m.MisteryBoxContents.back().Probability = std::numeric_limits<float>::quiet_NaN();
    m.OpenMisteryBoxPanel();
    m.OpenMisteryBox();
    // The wait runs past the moment a prompt would appear, so its absence below means that nothing
    // was drawn and not that it is still to come.
    s.Seconds(5.1);
    EXPECT_EQ(s.Saved(Keys::kMisteryBox), 1);
    EXPECT_EQ(s.Saved(Keys::kCoins), 10000);
    EXPECT_FALSE(s.Active("MisteryBoxPromptPanel"));
    EXPECT_TRUE(s.Active("OpenMisteryBoxButton"));
    EXPECT_TRUE(s.Active("MisteryBoxTopUI"));
    EXPECT_FALSE(m.MisteryBoxContentPreview);
}

TEST(MysteryBoxScene, NoBoxLeftRefusesThePanel) {
    BoxSession s(0);
    MainMenuManager& m = s.Open();
    m.OpenMisteryBoxPanel();
    EXPECT_EQ(m.lastMenuSound(), MainMenuManager::kSoundRefused);
    EXPECT_EQ(m.shownPanel(), "MainPanel");
    EXPECT_FALSE(s.Active("MisteryBoxContainer"));
}

TEST(MysteryBoxScene, TheShippedTableNamesCatalogueCarsAndEveryEntryHasItsLook) {
    BoxSession s(1);
    MainMenuManager& m = s.Open();
    auto data = Resources::Of(s.engine).LoadData<GameData>(GameData::kResourcePath);
    ASSERT_TRUE(data);
    std::set<std::string> cars;
    for (const CarClass& c : data->CarList) cars.insert(c.CarName);
    ASSERT_FALSE(m.MisteryBoxContents.empty());
    bool drawable = false;
    for (const MisteryBoxContent& c : m.MisteryBoxContents) {
        // One entry with a finite weight above zero is enough for a draw, so a single entry may
        // weigh nothing without failing the test.
        drawable = drawable || (std::isfinite(c.Probability) && c.Probability > 0.0f);
        EXPECT_TRUE(c.ContentModel && c.Icon && !c.Description.empty());
        if (c.ContentType == Kind::Car) {
            EXPECT_TRUE(cars.count(c.ContentCarName)) << c.ContentCarName << " is no catalogue car";
            EXPECT_NE(c.ContentCarName, data->CarList.front().CarName) << "the default car is owned already";
        } else {
            EXPECT_GT(c.ContentMoney, 0);
        }
    }
    EXPECT_TRUE(drawable);
}

TEST(MysteryBoxScene, APlayerOpensABoxWithTouchesAndTheShownCoinsMatchTheStore) {
    BoxSession s(3);
    MainMenuManager& m = s.OpenWith(Money(2500));
    // The script goes through the widgets instead of calling the manager. Three boxes become 2,
    // 10000 + 2500 coins become 12500, and the 5.2 s step outlasts the opening.
    const int code = s.runner.RunText(
        "step 3s\n"
        "click MisteryBoxMainIcon\n"
        "expect get menu.panel == MisteryBoxPanel\n"
        "click OpenMisteryBoxButton\n"
        "expect get menu.boxes == 2\n"
        "expect saved-int MisteryBox == 2\n"
        "expect visible OpenMisteryBoxButton == false\n"
        "step 5.2s\n"
        "expect visible MisteryBoxPromptPanel == true\n"
        "click MisteryBoxAcceptButton\n"
        "expect saved-int Coins == 12500\n"
        "expect text MisteryBoxCurrencyText == 12,500\n"
        "click MisteryBoxPanelBackButton\n"
        "expect text PlayerCoinsText == 12,500\n"
        "expect text MisteryBoxAmounttext == 2\n");
    EXPECT_EQ(code, 0) << s.out.str();
    EXPECT_EQ(m.GetPlayerMisteryBox(), 2);
}

}  // namespace
}  // namespace smk
