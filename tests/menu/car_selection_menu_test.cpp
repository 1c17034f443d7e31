// The car shop: owning, level and price tests, buying with the coins the wallet holds, stepping
// with wrap-around, the selected car, the handling toggle, one model on the stand at a time, the
// warning, and the camera's field of view following the car shown.
#include <gtest/gtest.h>

#include "car_shop_test_scene.h"
#include "core/SavedStateKeys.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;
using shop_test::ShopScene;
// Positions in the test scene's Catalogue(), where Kestrel is 0; reordering that list means
// changing these.
constexpr int kRonin = 1, kBison = 2, kMako = 3;

// Ronin lists at 10,000 and costs 2,000, so 2,000 coins buy it and 1,999 do not. A refusal keeps
// the coins and swaps the selection view for the warning; a purchase leaves the view up.
TEST(CarSelectionMenu, BuyingChargesTheFifthOrWarnsWhenCoinsAreShort) {
    struct Case {
        const char* what;
        int car;
        int coins;
        bool bought;
        int coinsAfter;
        int sound;
    };
    for (Case c : {Case{"exact balance leaves 0", kRonin, 2000, true, 0, MainMenuManager::kSoundBought},
                   Case{"one coin short warns", kRonin, 1999, false, 1999, MainMenuManager::kSoundRefused},
                   Case{"the float price, not the exact fifth", kBison, 2469, true, 0, MainMenuManager::kSoundBought},
                   Case{"plenty", kBison, 10000, true, 10000 - 2469, MainMenuManager::kSoundBought}}) {
        ShopScene s;
        s.menu.store->SetInt(Keys::kCoins, c.coins);
        CarSelectionMenu& shop = s.Load();
        int infoChanges = 0;
        // Subscribed before the car is picked, so the count covers picking and buying together; it
        // has to be 1 whether the purchase goes through or is refused.
        shop.OnCarInformationChange.Subscribe([&] { ++infoChanges; });
        shop.ChangeCarDirectly(c.car);
        shop.BuySelectedCar();
        EXPECT_EQ(shop.isCarUnlockedOrBought(c.car), c.bought) << c.what;
        EXPECT_EQ(s.Coins(), c.coinsAfter) << c.what;
        EXPECT_EQ(s.menu.menu->GetPlayerCoins(), c.coinsAfter) << c.what << ": the menu shows the wallet's balance";
        EXPECT_EQ(s.menu.menu->lastMenuSound(), c.sound) << c.what;
        EXPECT_EQ(s.menu.Active("WarningMessageUI"), !c.bought) << c.what;
        EXPECT_EQ(s.menu.Active("CarSelectionMenuUI"), c.bought) << c.what;
        EXPECT_EQ(infoChanges, 1) << c.what;
        if (!c.bought) {
            EXPECT_EQ(s.menu.TextOf("WarningMessageText"), "Not enough coins!") << c.what;
            // Spelled out for Ronin because the one refused case uses that car; a refused case on
            // another car needs its own key here.
            EXPECT_FALSE(s.menu.store->HasKey("Ronin_Unlocked")) << c.what;
        } else {
            EXPECT_EQ(s.menu.store->GetString(Keys::kCarName), s.data->CarList[c.car].CarName)
                << c.what << ": the bought car becomes the car to drive";
        }
    }
}

// With 0 coins the 2,000 for Ronin is refused, which opens the warning. Closing it must lead back
// to the single car and not to the preview list.
TEST(CarSelectionMenu, CloseWarningShowsTheSingleCarViewAgain) {
    ShopScene s;
    s.menu.store->SetInt(Keys::kCoins, 0);
    CarSelectionMenu& shop = s.Load();
    shop.ChangeCarDirectly(kRonin);
    shop.BuySelectedCar();
    ASSERT_TRUE(s.menu.Active("WarningMessageUI"));
    shop.CloseWarningMessage();
    EXPECT_FALSE(s.menu.Active("WarningMessageUI"));
    EXPECT_TRUE(s.menu.Active("CarSelectionMenuUI"));
    EXPECT_FALSE(s.menu.Active("CarPreviewMenuUI"));
}

// Passing either end lands on the opposite end, however far the step overshoots; it is not a
// remainder. From 0 a step of -7 gives car 3, where counting modulo 4 would give 1.
TEST(CarSelectionMenu, SteppingWrapsAroundWhateverTheStep) {
    struct Case {
        int from;
        int step;
        int to;
    };
    for (Case c : {Case{0, -1, 3}, Case{3, 1, 0}, Case{3, 5, 0}, Case{0, -7, 3}, Case{1, 1, 2}, Case{2, -2, 0}}) {
        ShopScene s;
        CarSelectionMenu& shop = s.Load();
        shop.ChangeCarDirectly(c.from);
        shop.ChangeCar(c.step);
        EXPECT_EQ(shop.CarID, c.to) << c.from << " + " << c.step;
    }
}

TEST(CarSelectionMenu, BrowsingNeverStoresAnUnownedCar) {
    ShopScene s;
    s.menu.store->SetInt("Bison_Unlocked", 1);
    CarSelectionMenu& shop = s.Load();
    ASSERT_EQ(shop.CarID, 0);
    // Kestrel and Bison are owned: the saved car is always the last owned one looked at.
    std::string lastOwned = "Kestrel";
    // Eight steps go round the four cars twice. The first lands on unowned Ronin, where the store
    // must still say Kestrel; the second lands on Bison and changes it, and Mako leaves Bison in
    // place.
    for (int step = 0; step < 2 * shop.NumberOfCarsAvailable; ++step) {
        shop.ChangeCar(1);
        if (shop.CarID == 0 || shop.CarID == kBison) lastOwned = shop.GetCarName();
        EXPECT_EQ(s.menu.store->GetString(Keys::kCarName), lastOwned) << "step " << step << " on " << shop.GetCarName();
    }
    shop.ChangeCarDirectly(0);
    shop.ChangeCarDirectly(kMako);
    EXPECT_EQ(s.menu.store->GetString(Keys::kCarName), "Kestrel") << "last owned car looked at stays selected";
    // Mako is on show but unowned, so restoring goes by the saved name and returns to Kestrel.
    shop.RestorePlayerVehicle();
    EXPECT_EQ(shop.CarID, 0);
}

TEST(CarSelectionMenu, OwnedOnlyByTheCatalogueFlagOrAStoredOne) {
    struct Case {
        int stored;  // -1: no key
        bool owned;
    };
    // Only a stored 1 counts as owned; a check for non-zero would fail on 2 and -5.
    for (Case c : {Case{-1, false}, Case{1, true}, Case{2, false}, Case{0, false}, Case{-5, false}}) {
        ShopScene s;
        if (c.stored != -1) s.menu.store->SetInt("Ronin_Unlocked", c.stored);
        CarSelectionMenu& shop = s.Load();
        EXPECT_EQ(shop.isCarUnlockedOrBought(kRonin), c.owned) << c.stored;
        EXPECT_TRUE(shop.isCarUnlockedOrBought(0)) << "the catalogue's own flag needs no key";
    }
}

// The million coins keep the price out of it, so the level alone decides. Mako needs 5 and the
// player has 1; Ronin needs 1, and a level equal to the requirement is enough. The low panels show
// for owned Kestrel and stay hidden for unowned Mako.
TEST(CarSelectionMenu, LevelDecidesBetweenTheBuyButtonAndTheLevelPanel) {
    ShopScene s;
    s.menu.store->SetInt(Keys::kCoins, 1'000'000);
    CarSelectionMenu& shop = s.Load();
    shop.ChangeCarDirectly(kMako);  // level 5 needed, the player is level 1
    EXPECT_FALSE(s.menu.Active("BuyCarButton"));
    EXPECT_TRUE(s.menu.Active("NotEnoughtLevelPanel"));
    EXPECT_EQ(s.menu.TextOf("NotEnoughtLevelText"), "5");
    EXPECT_FALSE(s.menu.Active("LowPanels"));
    shop.ChangeCarDirectly(kRonin);
    EXPECT_TRUE(s.menu.Active("BuyCarButton"));
    EXPECT_FALSE(s.menu.Active("NotEnoughtLevelPanel"));
    EXPECT_EQ(s.menu.TextOf("BuyCarPrice"), "2,000");
    EXPECT_EQ(s.menu.TextOf("CarOriginalPrice"), "10,000");
    EXPECT_EQ(s.menu.TextOf("CarDiscount"), "-80%");
    shop.ChangeCarDirectly(0);
    EXPECT_FALSE(s.menu.Active("BuyCarButton"));
    EXPECT_TRUE(s.menu.Active("LowPanels"));
}

TEST(CarSelectionMenu, PriceTurnsRedWhenTheBalanceIsShort) {
    // 2,000 is Ronin's exact price and must still show white; one coin less turns the button's
    // icon red.
    for (int coins : {2000, 1999}) {
        ShopScene s;
        s.menu.store->SetInt(Keys::kCoins, coins);
        CarSelectionMenu& shop = s.Load();
        shop.ChangeCarDirectly(kRonin);
        const Color expected = coins >= 2000 ? Color::white : Color(1, 0, 0, 1);
        EXPECT_EQ(s.menu.ImageOf("BuyCarButtonIcon")->color, expected) << coins;
    }
}

TEST(CarSelectionMenu, GripToggle) {
    struct Case {
        int stored;  // -1: never toggled
        int saved;
    };
    // Toggling saves 2 only when 1 was stored; a missing key, 2 and the odd 7 each give 1. A saved
    // 1 goes with the grip icon and 2 with the drift icon.
    for (Case c : {Case{-1, 1}, Case{2, 1}, Case{1, 2}, Case{7, 1}}) {
        ShopScene s;
        if (c.stored != -1) s.menu.store->SetInt("Kestrel_Grip", c.stored);
        CarSelectionMenu& shop = s.Load();
        shop.ChangeCarGrip();
        EXPECT_EQ(s.menu.store->GetInt("Kestrel_Grip", -1), c.saved) << c.stored;
        EXPECT_EQ(s.menu.ImageOf("CarGripImage")->sprite, c.saved == 1 ? shop.GripIcon : shop.DriftIcon);
    }
}

TEST(CarSelectionMenu, OneModelAtATimeAndTheSameCarIsNotPlacedAgain) {
    ShopScene s;
    CarSelectionMenu& shop = s.Load();
    int changes = 0;
    // Subscribed after Load, so the placing of the first car is not counted.
    shop.OnChangeCar.Subscribe([&] { ++changes; });
    EXPECT_EQ(s.builds["Kestrel"], 1);
    shop.ChangeCarDirectly(shop.CarID);
    EXPECT_EQ(s.builds["Kestrel"], 1) << "showing the same car again does not reload it";
    EXPECT_EQ(changes, 0);
    shop.ChangeCar(1);
    // The replaced model is given a frame to go before the stand's children are counted.
    s.menu.engine.Step(1, menu_test::kFrame);
    EXPECT_EQ(s.builds["Ronin"], 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.instancePosition->childCount(), 1u) << "the model shown before is gone";
    ASSERT_TRUE(shop.GetSelectedCar());
    EXPECT_EQ(shop.GetSelectedCar()->name(), "MenuRonin");
    EXPECT_EQ(shop.lastCarID, "Car1");
}

TEST(CarSelectionMenu, NameLookupTakesTheFirstMatchWhereTheCatalogueTakesTheLast) {
    ShopScene s;
    // Puts the name Ronin at both 1 and 3: the shop's lookup answers 1, the catalogue's own
    // answers 3. An unknown name gives 0, which cannot be told from a match on the first car.
    s.data->CarList[kMako].CarName = "Ronin";
    CarSelectionMenu& shop = s.Load();
    EXPECT_EQ(shop.GetCarIdFromName("Ronin"), kRonin);
    EXPECT_EQ(s.data->GetCarIdFromName("Ronin"), kMako);
    EXPECT_EQ(shop.GetCarIdFromName("Nothing"), 0);
}

TEST(CarSelectionMenu, AnUnknownSavedCarShowsTheFirst) {
    ShopScene s;
    s.menu.store->SetString(Keys::kCarName, "Gone");
    CarSelectionMenu& shop = s.Load();
    EXPECT_EQ(shop.CarID, 0);
}

TEST(CarSelectionMenu, CameraFieldOfViewEasesTowardTheCarShown) {
    ShopScene s;
    CarSelectionMenu& shop = s.Load();
    shop.ChangeCarDirectly(kRonin);
    // Set by hand after the pick, so the starting point is known whatever earlier frames did. The
    // 0.1 s frame then closes a fifth of the gap to 35: 40 - 5 * 0.2 = 39.
    s.camera->fieldOfView = 40.0f;
    s.menu.engine.Step(1, 0.1);
    EXPECT_NEAR(s.camera->fieldOfView, 40.0f + (35.0f - 40.0f) * 0.2f, 1e-4f);
    s.menu.engine.StepSeconds(5.0, menu_test::kFrame);
    EXPECT_NEAR(s.camera->fieldOfView, 35.0f, 1e-3f);
    shop.ChangeCar(-1);
    s.menu.engine.StepSeconds(5.0, menu_test::kFrame);
    EXPECT_NEAR(s.camera->fieldOfView, 28.0f, 1e-3f) << "back on the first car";
}

// Mako needs level 5 and costs 12,400, yet a level 1 player with 5 coins gets it and keeps the 5.
TEST(CarSelectionMenu, UnlockDirectlyOwnsWithoutCharging) {
    ShopScene s;
    s.menu.store->SetInt(Keys::kCoins, 5);
    CarSelectionMenu& shop = s.Load();
    int infoChanges = 0;
    shop.OnCarInformationChange.Subscribe([&] { ++infoChanges; });
    shop.UnlockDirectlyCar("Mako");
    EXPECT_TRUE(shop.isCarUnlockedOrBought(kMako));
    EXPECT_EQ(s.Coins(), 5);
    EXPECT_EQ(infoChanges, 1);
    ASSERT_TRUE(s.Tile("Mako"));
    EXPECT_FALSE(s.Tile("Mako")->LevelUI->activeSelf()) << "the list was rebuilt";
}

// The coins are added through the menu manager, not the shop, and both labels are read without
// running a frame, so they must be updated at once: 3,000 + 1,234 = 4,234.
TEST(CarSelectionMenu, CoinTextsFollowEveryChangeOfTheWallet) {
    ShopScene s;
    s.menu.store->SetInt(Keys::kCoins, 3000);
    s.Load();
    EXPECT_EQ(s.menu.TextOf("PlayerCoinText"), "3,000");
    EXPECT_TRUE(s.menu.menu->IncreasePlayerMoney(1234));
    EXPECT_EQ(s.Coins(), 4234);
    EXPECT_EQ(s.menu.TextOf("PlayerCoinText"), "4,234");
    EXPECT_EQ(s.menu.TextOf("PlayerCoinTextInCarPreview"), "4,234");
}

}  // namespace
}  // namespace smk

namespace smk {
namespace {

TEST(CarSelectionMenu, ACarIsOwnedOnlyWhenItsChargeWentThrough) {
    // A negative list price would pay the player; at the top of the balance that payment is
    // dropped by the bounds, and the car must not be handed over for nothing.
    ShopScene s;
    // A fifth of -100 is -20, so the charge would add 20: 2,147,483,630 + 20 = 2,147,483,650,
    // which is 3 above the largest 32-bit signed value.
    s.data->CarList[kRonin].Price = -100;
    s.menu.store->SetInt(Keys::kCoins, 2'147'483'630);
    CarSelectionMenu& shop = s.Load();
    shop.ChangeCarDirectly(kRonin);
    shop.BuySelectedCar();
    EXPECT_FALSE(shop.isCarUnlockedOrBought(kRonin));
    EXPECT_EQ(s.Coins(), 2'147'483'630);
    EXPECT_EQ(s.menu.menu->lastMenuSound(), MainMenuManager::kSoundRefused);
}

TEST(CarSelectionMenu, AnIndexOutsideTheCatalogueLeavesTheViewAlone) {
    // Valid indexes are 0 to 3, so 4 is the first past the end. Bison sits inside the list, so a
    // clamp or wrap to either end would show another car. Unlike ChangeCar, picking directly does
    // not wrap.
    for (int bad : {-1, 4, 1000}) {
        ShopScene s;
        CarSelectionMenu& shop = s.Load();
        shop.ChangeCarDirectly(kBison);
        shop.ChangeCarDirectly(bad);
        EXPECT_EQ(shop.CarID, kBison) << bad;
        EXPECT_EQ(shop.GetCarName(), "Bison") << bad;
    }
}

}  // namespace
}  // namespace smk
