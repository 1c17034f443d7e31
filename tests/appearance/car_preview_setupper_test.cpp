// The car tiles of the menu's list: which badges a tile shows for an owned car, a car above the
// player's level and a car the player can or cannot pay for, the grip badge's sprite, the picture,
// and a tap that puts the car on the stand.
#include <gtest/gtest.h>

#include "../menu/car_shop_test_scene.h"
#include "core/SavedStateKeys.h"
#include "engine/ui/EventSystem.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;
using shop_test::ShopScene;
// The tiles' colours are compared with ==, so these must equal the shop's own values exactly, the
// half alpha of the grey included.
const Color kRed{1, 0, 0, 1};
const Color kGrey{0.8f, 0.8f, 0.8f, 0.5f};

TEST(CarPreviewSetupper, BadgesFollowOwnershipLevelAndCoins) {
    struct Case {
        const char* car;
        bool price, level, grip;
        Color background;
        Color priceColour;
        const char* priceText;
    };
    ShopScene s;
    s.menu.store->SetInt(Keys::kCoins, 2469);  // Ronin costs 2,000, Bison 2,469, Mako 12,400
    s.Load();
    // Bison's price equals the coins held, and having exactly enough counts as able to pay. Mako's
    // level badge takes the place of the price badge, yet its price text is still filled in and is
    // red because 12,400 is more than 2,469. The owned Kestrel shows neither badge, only the grip.
    for (Case c : {Case{"Kestrel", false, false, true, Color::white, Color::white, "0"},
                   Case{"Ronin", true, false, false, kGrey, Color::white, "2,000"},
                   Case{"Bison", true, false, false, kGrey, Color::white, "2,469"},
                   Case{"Mako", false, true, false, kGrey, kRed, "12,400"}}) {
        CarPreviewSetupper* t = s.Tile(c.car);
        // A missing tile ends the test here, since the checks below go through the pointer.
        ASSERT_TRUE(t) << c.car;
        EXPECT_EQ(t->PriceUI->activeSelf(), c.price) << c.car;
        EXPECT_EQ(t->LevelUI->activeSelf(), c.level) << c.car;
        EXPECT_EQ(t->GripIcon->gameObject().activeSelf(), c.grip) << c.car;
        EXPECT_EQ(t->OwnedUI->activeSelf(), c.grip) << c.car << ": the owned line stands with the grip badge";
        // Grey marks each car not owned, including those the player could pay for.
        EXPECT_EQ(t->BackgroundImage->color, c.background) << c.car;
        EXPECT_EQ(t->PriceText->color, c.priceColour) << c.car;
        EXPECT_EQ(t->PriceIcon->color, c.priceColour) << c.car;
        EXPECT_EQ(t->PriceText->text, c.priceText) << c.car;
        EXPECT_TRUE(t->DiscountUI->activeSelf()) << c.car;
        EXPECT_EQ(t->DiscountText->text, "-80%");
    }
    EXPECT_EQ(s.Tile("Mako")->LevelText->text, "5");
    // The discount leaves a fifth of the original price: 62,000 less 80% is the 12,400 that Mako
    // costs.
    EXPECT_EQ(s.Tile("Mako")->OriginalPriceText->text, "62,000");
    EXPECT_TRUE(s.Tile("Kestrel")->SelectedMark->activeSelf()) << "the car to drive is marked";
    EXPECT_FALSE(s.Tile("Ronin")->SelectedMark->activeSelf());
}

TEST(CarPreviewSetupper, OneCoinShortTurnsThePriceRed) {
    ShopScene s;
    // One below Ronin's price of 2,000. Together with Bison's exact match above, this pins both
    // sides of the limit.
    s.menu.store->SetInt(Keys::kCoins, 1999);
    s.Load();
    EXPECT_EQ(s.Tile("Ronin")->PriceText->color, kRed);
}

TEST(CarPreviewSetupper, GripBadgeSprite) {
    struct Case {
        int stored;  // -1: never saved
        int sprite;
    };
    // The stored number is not the sprite's index: 1 and 7 both pick sprite 1, while 2 and a grip
    // that was never saved pick sprite 0.
    for (Case c : {Case{-1, 0}, Case{2, 0}, Case{1, 1}, Case{7, 1}}) {
        ShopScene s;
        if (c.stored != -1) s.menu.store->SetInt("Kestrel_Grip", c.stored);
        s.Load();
        CarPreviewSetupper* t = s.Tile("Kestrel");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GripIcon->sprite, t->GripTypeIcons[c.sprite]) << c.stored;
    }
}

TEST(CarPreviewSetupper, TheIconTextureOrAnEmptyPicture) {
    ShopScene s;
    auto icon = std::make_shared<Texture>("RoninIcon", 4, 4);
    // The picture is looked up by the car's name under CarIcons. Only Ronin's is registered, which
    // leaves Bison as the car without one.
    Resources::Of(s.menu.engine).RegisterTexture("CarIcons/Ronin", [icon] { return icon; });
    s.Load();
    EXPECT_EQ(s.Tile("Ronin")->Preview->texture, icon);
    EXPECT_EQ(s.Tile("Ronin")->Preview->color, Color::white);
    EXPECT_EQ(s.Tile("Bison")->Preview->texture, nullptr);
    EXPECT_EQ(s.Tile("Bison")->Preview->color.a, 0.0f) << "no white block where an icon is missing";
}

TEST(CarPreviewSetupper, ATapPutsTheCarOnTheStandAndClosesTheList) {
    ShopScene s;
    CarSelectionMenu& shop = s.Load();
    // The list is opened first, so that finding it closed after the tap means something.
    shop.OpenCloseCarPreviewsMenu(true);
    ASSERT_TRUE(s.menu.Active("CarPreviewMenuUI"));
    PointerEventData tap;
    s.Tile("Bison")->OnPointerClick(tap);
    // No frame is stepped between the tap and these checks: the car's index, the last car's id,
    // the sound and both panels change within the click itself.
    EXPECT_EQ(shop.CarID, 2);
    EXPECT_EQ(shop.lastCarID, "Car2");
    EXPECT_EQ(s.menu.menu->lastMenuSound(), MainMenuManager::kSoundCarPicked);
    EXPECT_FALSE(s.menu.Active("CarPreviewMenuUI"));
    EXPECT_TRUE(s.menu.Active("CarSelectionMenuUI"));
    EXPECT_EQ(s.menu.store->GetString(Keys::kCarName), "Kestrel") << "an unowned car is only looked at";
}

}  // namespace
}  // namespace smk
