// The menu's profile: coins and their bounds, the level from the saved points, the box counter and
// the player's name, as the menu shows them and saves them.
#include <gtest/gtest.h>

#include "core/SavedStateKeys.h"
#include "engine/math/NumberFormat.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiAutomation.h"
#include "menu_test_scene.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;
using menu_test::MenuTestScene;

TEST(MainMenuProfile, LevelAndBarFromTheSavedPoints) {
    struct Case {
        float points;
        int level;
        float fill;
        float tolerance;
    };
    // A level takes 600 points. 1200 is exactly level 3 with an empty bar; 599.99 / 600 is
    // 0.99998, still level 1; 6,000,000 would be level 10001, so it is capped at 9999 with a full
    // bar.
    for (Case c :
         {Case{1200.0f, 3, 0.0f, 0.0f}, Case{599.99f, 1, 0.99998f, 1e-4f}, Case{6'000'000.0f, 9999, 1.0f, 0.0f}}) {
        MenuTestScene s;
        s.store->SetFloat(Keys::kPlayerLevelPoints, c.points);
        s.store->SetInt(Keys::kPlayerLevel, c.level);  // already rewarded: the bar shows at once
        MainMenuManager& m = s.Load();
        EXPECT_EQ(m.GetPlayerLevel(), c.level) << c.points;
        EXPECT_EQ(s.TextOf("playerLevelText"), std::to_string(c.level));
        EXPECT_NEAR(s.ImageOf("playerLevelFill")->fillAmount(), c.fill, c.tolerance) << c.points;
        EXPECT_FALSE(m.levelUpRunning());
    }
}

TEST(MainMenuProfile, CoinBoundsApplyOrDropTheWholeChange) {
    struct Case {
        int balance;
        int add;
        int expected;
    };
    // Both bounds are inclusive: a balance may reach 2,147,483,639 and go down to -200,000,000.
    // One coin further and the whole change is dropped, not cut to the bound. The upper limit lies
    // below the largest int, so 2,147,483,640 is refused although it would fit.
    for (Case c : {Case{2'147'483'000, 639, 2'147'483'639}, Case{2'147'483'000, 640, 2'147'483'000},
                   Case{0, -200'000'000, -200'000'000}, Case{0, -200'000'001, 0}}) {
        MenuTestScene s;
        s.store->SetInt(Keys::kCoins, c.balance);
        s.store->SetInt(Keys::kPlayerLevel, 1);
        MainMenuManager& m = s.Load();
        int raised = 0;
        m.OnPlayerCoinChange.Subscribe([&raised] { ++raised; });
        // The event and the write count are hooked up after Load, so what loading itself saves or
        // raises isn't counted.
        const int writes = s.store->WriteCount();
        const bool applied = m.IncreasePlayerMoney(c.add);
        EXPECT_EQ(m.GetPlayerCoins(), c.expected);
        EXPECT_EQ(s.store->GetInt(Keys::kCoins), c.expected);
        EXPECT_EQ(raised, applied ? 1 : 0);
        EXPECT_EQ(s.store->WriteCount() - writes, applied ? 1 : 0) << "a dropped change saves nothing";
        // This comparison works because no case adds zero; a change of zero would leave the
        // balance equal even when applied.
        EXPECT_EQ(applied, c.expected != c.balance);
    }
}

TEST(MainMenuProfile, CoinTextsFollowTheSavedBalance) {
    MenuTestScene s;
    s.store->SetInt(Keys::kCoins, 1'234'567);
    s.store->SetInt(Keys::kPlayerLevel, 1);
    MainMenuManager& m = s.Load();
    EXPECT_EQ(s.TextOf("PlayerCoinsText"), FormatN0(1'234'567));
    EXPECT_EQ(s.TextOf("MisteryBoxCurrencyText"), FormatN0(1'234'567));
    // The change updates and saves the balance but not the texts. Code that changes coins has to
    // call UpdatePlayerCoins for the player to see it.
    m.IncreasePlayerMoney(-567);
    EXPECT_EQ(s.TextOf("PlayerCoinsText"), FormatN0(1'234'567)) << "a change alone refreshes no text";
    m.UpdatePlayerCoins();
    EXPECT_EQ(s.TextOf("PlayerCoinsText"), FormatN0(1'234'000));
}

TEST(MainMenuProfile, MysteryBoxCounter) {
    struct Case {
        int boxes;
        bool badge;
        const char* text;
        float iconAlpha;
    };
    // From 100 boxes on the text stays at "99+". At zero or below the badge is hidden and the icon
    // dims to 0.3, yet the text is still written with the real number.
    for (Case c : {Case{99, true, "99", 1.0f}, Case{100, true, "99+", 1.0f}, Case{12345, true, "99+", 1.0f},
                   Case{1, true, "1", 1.0f}, Case{0, false, "0", 0.3f}, Case{-2, false, "-2", 0.3f}}) {
        MenuTestScene s;
        s.store->SetInt(Keys::kMisteryBox, c.boxes);
        // With level 1 already rewarded, no level-up adds a box to the count under test.
        s.store->SetInt(Keys::kPlayerLevel, 1);
        MainMenuManager& m = s.Load();
        EXPECT_EQ(m.GetPlayerMisteryBox(), c.boxes);
        EXPECT_EQ(s.Active("MisteryBoxCountUI"), c.badge) << c.boxes;
        EXPECT_EQ(s.TextOf("MisteryBoxAmounttext"), c.text);
        EXPECT_FLOAT_EQ(s.ImageOf("MisteryBoxMainIcon")->color.a, c.iconAlpha);
    }
}

TEST(MainMenuProfile, BoxIncrementsSaveAndRefreshTheCounter) {
    MenuTestScene s;
    s.store->SetInt(Keys::kPlayerLevel, 1);
    MainMenuManager& m = s.Load();
    // Unlike a coin change, this refreshes its counter by itself, so no update call follows.
    m.IncreasePlayerMisteryBox(100);
    EXPECT_EQ(s.store->GetInt(Keys::kMisteryBox), 100);
    EXPECT_EQ(s.TextOf("MisteryBoxAmounttext"), "99+");
    m.IncreasePlayerMisteryBox(-100);
    EXPECT_FALSE(s.Active("MisteryBoxCountUI"));
}

// Accepts the prefix followed by a plain number from 0 up to the maximum, written without leading
// zeros.
bool IsGeneratedName(const std::string& name) {
    const std::string prefix(Keys::kGeneratedPlayerNamePrefix);
    // A bare prefix must be refused here: the digit search below finds nothing wrong with an empty
    // rest, and std::stoi would throw on it.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
    const std::string digits = name.substr(prefix.size());
    // Other characters are ruled out before std::stoi, which would read "12x" as 12.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    if (digits.size() > 1 && digits.front() == '0') return false;  // no leading zeros
    return std::stoi(digits) <= Keys::kGeneratedPlayerNameMaxNumber;
}

TEST(MainMenuProfile, AFirstStartGeneratesAndSavesAName) {
    MenuTestScene s;
    MainMenuManager& m = s.Load();
    // The number differs from run to run, so the form of the name is checked, and then that the
    // menu, the store and the input field agree on it.
    EXPECT_TRUE(IsGeneratedName(m.GetPlayerName())) << m.GetPlayerName();
    EXPECT_EQ(s.store->GetString(Keys::kPlayerName), m.GetPlayerName());
    EXPECT_EQ(s.Find("playerNameField")->GetComponent<InputField>()->text(), m.GetPlayerName());
}

TEST(MainMenuProfile, ASavedNameIsKeptAsItIs) {
    MenuTestScene s;
    // The spaces at both ends show that loading doesn't trim a saved name.
    s.store->SetString(Keys::kPlayerName, "  Night Rider  ");
    MainMenuManager& m = s.Load();
    EXPECT_EQ(m.GetPlayerName(), "  Night Rider  ");
}

TEST(MainMenuProfile, AnEmptyNameFieldProducesANewDrifterName) {
    MenuTestScene s;
    s.store->SetString(Keys::kPlayerName, "Ghost");
    s.store->SetInt(Keys::kPlayerLevel, 1);
    s.Load();
    s.Seconds(2.0);  // the fade-in covers the menu at first
    GameObject* fieldObj = s.Find("playerNameField");
    auto* field = fieldObj->GetComponent<InputField>();
    // The player clears the field and confirms, as a finger and the keyboard would.
    const UiResult press = UiAutomation(s.engine).ClickObject(fieldObj);
    ASSERT_TRUE(press) << press.reason;
    // One Backspace has to empty the field, so the test counts on the click having selected all of
    // "Ghost". Otherwise "Ghos" would be left and saved as a typed name.
    EventSystem::Of(s.engine).Backspace();
    // Confirming is what saves the name; an empty text is replaced by a generated one first.
    EventSystem::Of(s.engine).SubmitText();
    const std::string saved = s.store->GetString(Keys::kPlayerName);
    EXPECT_TRUE(IsGeneratedName(saved)) << saved;
    EXPECT_EQ(field->text(), saved) << "the new name is put back into the field";
    EXPECT_EQ(s.menu->GetPlayerName(), saved);
    // A typed name is saved exactly as typed.
    const UiResult typed = UiAutomation(s.engine).TypeInto(fieldObj, " Drift King ");
    ASSERT_TRUE(typed) << typed.reason;
    EXPECT_EQ(s.store->GetString(Keys::kPlayerName), " Drift King ");
}

TEST(MainMenuProfile, DeletingAllSavesKeepsTheShownValues) {
    MenuTestScene s;
    s.store->SetInt(Keys::kCoins, 777);
    s.store->SetInt(Keys::kPlayerLevel, 1);
    MainMenuManager& m = s.Load();
    m.DeleteAllSavegames();
    // The store is emptied, but the menu keeps its own copy of the values and writes nothing back
    // here. A later coin change would start from 777 and save again.
    EXPECT_EQ(s.store->KeyCount(), 0u);
    EXPECT_EQ(m.GetPlayerCoins(), 777);
    EXPECT_EQ(s.TextOf("PlayerCoinsText"), "777");
}

}  // namespace
}  // namespace smk
