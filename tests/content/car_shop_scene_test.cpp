// The menu scene's Cars panel: the shop's fields point at widgets named after them, its labels
// come in the five languages, and a player can step, pick from the list, be refused and buy with
// the headless runner's touches.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menu_session.h"

#include "core/SavedStateKeys.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionMenu.h"
#include "menu/GameData.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuCarStand.h"
#include "settings/MenuPhrases.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;
using menu_session::kFrame;
using menu_session::MenuSession;
using menu_session::NameOf;

// The tests open the menu scene through a ShopSession and examine its Cars panel from four sides:
// field wiring, list scrolling, translated labels and a scripted purchase. ShopSession adds two
// things to MenuSession: an Open that hands back the shop component, and a reader for the shipped
// text file that supplies the expected labels. Three tests call Open first and then read the
// shop's fields or widgets directly. The purchase test skips Open, because its script loads the
// scene itself after the coins are saved. Each test, and each language in the label test, builds
// its own session.
struct ShopSession : MenuSession {
    explicit ShopSession(const std::string& language = "English") : MenuSession({.seed = 13, .language = language}) {}
    // Hides the base Open and calls it first; MainMenuManager::Instance is read only after the
    // scene has been opened.
    CarSelectionMenu& Open() {
        MenuSession::Open();
        return *MainMenuManager::Instance->GetComponent<CarSelectionMenu>();
    }
    // Field `column` of line `line` of the shipped menu texts.
    std::string Phrase(int line, int column) const {
        // A file that cannot be opened gives no error here: both loops stop at once and the result
        // is an empty string.
        std::ifstream in(assets + "/Localization/Text/Menu.txt");
        std::string text;
        // Reads line + 1 times, so `line` counts from 0 and `text` ends up holding that line. The
        // count is tested before getline, so no line beyond the wanted one overwrites it.
        for (int i = 0; i <= line && std::getline(in, text); ++i) {
        }
        std::stringstream fields(text);
        std::string field;
        // Splits at '/' and keeps the last piece read: for "a/b/c", column 1 reads "a", then "b",
        // and returns "b". The line must have the column asked for, because "a/b" read at column 4
        // still ends with "b".
        for (int i = 0; i <= column && std::getline(fields, field, '/'); ++i) {
        }
        return field;
    }
};

TEST(CarShopScene, EveryFieldOfTheShopPointsAtAWidgetNamedAfterIt) {
    ShopSession s;
    CarSelectionMenu& shop = s.Open();
    // Pairs the expected object name with the name of the object the field points at. Spelling
    // counts, "NotEnought" included, so renaming a widget means changing it here too. Three names
    // differ from their fields: carSelectionMenu, CarPreviewMenu and CarStand belong to
    // CarSelectionMenuUI, CarPreviewMenuUI and Stand.
    const std::vector<std::pair<std::string, std::string>> fields{
        {"BuyCarButton", NameOf(shop.BuyCarButton)},
        {"BuyCarPrice", NameOf(shop.BuyCarPrice)},
        {"CarDiscountPanel", NameOf(shop.CarDiscountPanel)},
        {"CarOriginalPrice", NameOf(shop.CarOriginalPrice)},
        {"CarDiscount", NameOf(shop.CarDiscount)},
        {"PlayerCoinText", NameOf(shop.PlayerCoinText)},
        {"PlayerCoinTextInCarPreview", NameOf(shop.PlayerCoinTextInCarPreview)},
        {"NotEnoughtLevelPanel", NameOf(shop.NotEnoughtLevelPanel)},
        {"NotEnoughtLevelText", NameOf(shop.NotEnoughtLevelText)},
        {"LowPanels", NameOf(shop.LowPanels)},
        {"CarGripImage", NameOf(shop.CarGripImage)},
        {"WarningMessageUI", NameOf(shop.WarningMessageUI)},
        {"WarningMessageText", NameOf(shop.WarningMessageText)},
        {"CarPreviewIconContainer", NameOf(shop.CarPreviewIconContainer)},
        {"carSelectionMenu", NameOf(shop.CarSelectionMenuUI)},
        {"CarPreviewMenu", NameOf(shop.CarPreviewMenuUI)},
        {"MenuCamera", NameOf(shop.MenuCamera)},
        {"CarStand", NameOf(shop.Stand)},
    };
    for (const auto& [expected, actual] : fields) EXPECT_EQ(actual, expected);
    EXPECT_TRUE(shop.BuyCarButtonIcon && shop.BuyCarButtonIcon->sprite) << "the coin picture";
    EXPECT_TRUE(shop.GripIcon && shop.DriftIcon && shop.OriginalCarPreviewUI && shop.BuyCarEffect);
    // Both this count and the tile count below are exact, so adding a car to the catalogue means
    // raising both.
    EXPECT_EQ(shop.NumberOfCarsAvailable, 8);
    EXPECT_EQ(shop.CarPreviewIconContainer->childCount(), 8u) << "a tile per catalogue car";
}

TEST(CarShopScene, TheListScrollsSidewaysToTheLastCar) {
    ShopSession s;
    CarSelectionMenu& shop = s.Open();
    // The list sits inside the Cars panel, so the panel is opened first, then the list, and a
    // frame passes before any rectangle is measured.
    MainMenuManager::Instance->OpenCarSelection();
    shop.OpenCloseCarPreviewsMenu(true);
    s.engine.Step(1, kFrame);
    auto* scroll = s.engine.FindIncludingInactive("CarPreviewScroll")->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    const Rect view = RectTransform::Of(*s.engine.FindIncludingInactive("CarPreviewViewport")).ScreenRect();
    // Searches only the list's own children and skips those no longer alive, so a destroyed tile
    // of the same name is not measured. A missing tile counts as not shown, which alone would
    // satisfy the first Falcon check; the check after scrolling proves that the tile exists.
    auto shown = [&](const std::string& car) {
        GameObject* tile = nullptr;
        for (auto& child : shop.CarPreviewIconContainer->children())
            if (child->IsAlive() && child->name() == "CarPreview_" + car) tile = child.get();
        if (!tile) return false;
        const Rect r = RectTransform::Of(*tile).ScreenRect();
        return r.xMin() >= view.xMin() - 0.5f && r.xMax() <= view.xMax() + 0.5f;
    };
    EXPECT_TRUE(shown("Kestrel"));
    EXPECT_FALSE(shown("Falcon"));
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_TRUE(shown("Falcon"));
}

TEST(CarShopScene, LabelsInEveryLanguage) {
    // The order must match the columns of the text file, because the index doubles as the column:
    // "French" is at index 2 and is compared with the third field of each line.
    const std::vector<std::string> languages{"English", "Italian", "French", "Dutch", "Portuguese"};
    for (size_t column = 0; column < languages.size(); ++column) {
        ShopSession s(languages[column]);
        s.Open();
        const int c = static_cast<int>(column);
        EXPECT_EQ(s.TextOf("AllCarsButton"), s.Phrase(MenuPhrases::AllCars, c)) << languages[column];
        EXPECT_EQ(s.TextOf("CarGripButton"), s.Phrase(MenuPhrases::Handling, c)) << languages[column];
        EXPECT_EQ(s.TextOf("CloseWarningMessageButton"), s.Phrase(MenuPhrases::Ok, c)) << languages[column];
        EXPECT_EQ(s.TextOf("BuyCarButtonLabel"), s.Phrase(MenuPhrases::Buy, c)) << languages[column];
        // Two empty strings would also compare equal, for instance if the text file could not be
        // read, so one label must have content.
        EXPECT_FALSE(s.TextOf("AllCarsButton").empty()) << languages[column];
    }
}

TEST(CarShopScene, StepPickBeRefusedAndBuyByTouch) {
    ShopSession s;
    // One coin short of Ronin's price of 12,400, so the first attempt to buy must be refused.
    // Saved before the script loads the menu.
    s.store->SetInt(Keys::kCoins, 12399);
    // Stepping back from Kestrel wraps round to Falcon, which the player's level does not allow,
    // so the buy button is hidden. Two steps forward wrap to Kestrel and reach Ronin. There the
    // button stays, the price is red, and the tap brings a warning and leaves 12,399 coins.
    // Picking a tile selects its car and closes the list. The script then saves 12,400 coins, and
    // buying Ronin leaves 12,400 - 12,400 = 0 and stores it as the chosen car. Only after that is
    // its grip upgrade tapped.
    const int code = s.Run(R"(
        load MenuTOLM
        step 3s
        click CarsButton
        step 1s
        expect get shop.carName == Kestrel
        click PreviousCarButton
        expect get shop.carName == Falcon
        expect visible NotEnoughtLevelPanel == true
        expect visible BuyCarButton == false
        click NextCarButton
        click NextCarButton
        expect get shop.carName == Ronin
        expect text BuyCarPrice == 12,400
        expect color BuyCarPrice == 1.000,0.000,0.000,1.000
        click BuyCarButton
        expect visible WarningMessageUI == true
        expect text WarningMessageText == "Not enough coins!"
        expect get menu.lastSound == 6
        expect saved-int Coins == 12399
        click CloseWarningMessageButton
        expect visible carSelectionMenu == true
        click AllCarsButton
        step 2f
        expect visible CarPreviewMenu == true
        expect text PlayerCoinTextInCarPreview == 12,399
        click CarPreview_Bison
        expect get shop.carName == Bison
        expect get menu.lastSound == 1
        expect visible CarPreviewMenu == false
        save Coins int 12400
        click AllCarsButton
        step 2f
        click CarPreview_Ronin
        expect get shop.carName == Ronin
        click BuyCarButton
        expect get shop.owned == true
        expect saved-int Coins == 0
        expect saved-string CarName == Ronin
        expect visible LowPanels == true
        click CarGripButton
        expect saved-int Ronin_Grip == 1
        click carSelectionMenuBackButton
        expect get menu.panel == MainPanel
        expect get shop.carName == Ronin
    )");
    // Prints the session's output on failure, as the exit code alone does not tell which step went
    // wrong.
    EXPECT_EQ(code, 0) << s.out.str();
}

}  // namespace
}  // namespace smk
