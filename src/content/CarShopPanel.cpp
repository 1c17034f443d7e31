/*
 * Builds the menu's car shop screen once and wires it to the CarSelectionMenu component that runs
 * it. BuildCarShop adds that component, and the helpers it calls create the widgets and store
 * those that change (prices, panels, icons, the tile template) in its fields, so it can fill and
 * switch them without searching the scene. Fixed captions are listed with the Localization object
 * instead. Clicks travel the other way: a button's handler holds a Ref and looks its target up
 * when clicked. A Shop value carries parts, component and textures between the helpers and lives
 * only for the build.
 */
#include "content/CarShopPanel.h"

#include <memory>

#include "appearance/CarPreviewSetupper.h"
#include "camera/CarViewOrbit.h"
#include "content/UiArt.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionMenu.h"
#include "menu/CarWash.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuCarStand.h"
#include "menu/MenuWidgets.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"
#include "vehicle/VehicleSoundBank.h"

namespace smk {

namespace {
namespace W = MenuWidgets;
namespace Line = MenuPhrases;
using Spot = W::Spot;

constexpr Vector2 kLeftMiddle{0.0f, 0.5f};
constexpr Vector2 kRightMiddle{1.0f, 0.5f};
constexpr Color kCoinGold{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Color kCoinRim{1.0f, 0.92f, 0.6f, 1.0f};
constexpr Color kDriftBadge{1.0f, 0.45f, 0.1f, 1.0f};
constexpr Color kGripBadge{0.2f, 0.75f, 1.0f, 1.0f};
constexpr Color kBadgeRim{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBuyTint{0.12f, 0.55f, 0.28f, 0.95f};
constexpr Color kLockTint{0.45f, 0.1f, 0.1f, 0.9f};
constexpr Color kOwnedTint{0.1f, 0.12f, 0.17f, 0.85f};
constexpr Color kListTint{0.03f, 0.04f, 0.06f, 0.88f};
constexpr Color kWarningTint{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kHeaderShade{0.02f, 0.03f, 0.05f, 0.8f};
constexpr Color kLevelText{1.0f, 0.5f, 0.45f, 1.0f};
constexpr Color kFaded{0.72f, 0.74f, 0.8f, 1.0f};
constexpr float kTileWidth = 330.0f;
// The preview picture, the name and the three bottom strips are placed inside this height by fixed
// offsets, so a change here means checking the offsets in TileTemplate.
constexpr float kTileHeight = 340.0f;
constexpr float kTileGap = 26.0f;
constexpr float kListWidth = 1800.0f;
constexpr float kListPadding = 12.0f;
constexpr float kBlockWidth = 580.0f;
constexpr float kBlockHeight = 96.0f;
constexpr float kArrowSize = 110.0f;
constexpr int kArrowFont = 64;
constexpr int kNameFont = 72;
// The four bottom-left buttons are 300 wide with 20 between them: 40 + 300 + 20 = 360, then 680,
// then 1000. Widening one means moving all those after it.
constexpr Spot kBackSpot{W::kBottomLeft, {40, 40}, {300, 72}};
constexpr Spot kListSpot{W::kBottomLeft, {360, 40}, {300, 72}};
constexpr Spot kOrbitSpot{W::kBottomLeft, {680, 40}, {300, 72}};
constexpr float kWashSeconds = 1.7f;  // a fully dirty car
constexpr Spot kWashSpot{W::kBottomLeft, {1000, 40}, {300, 72}};
// The buy button, the level notice and the owned block all take this spot, so they cover one
// another unless only one of them is active.
constexpr Spot kBlockSpot{W::kBottomRight, {-40, 40}, {kBlockWidth, kBlockHeight}};

// The textures are made when the Shop is set up and then shared by pointer, so the header, the buy
// button and every tile use the same coin.
struct Art {
    std::shared_ptr<Texture> coin = UiArt::Disc("CoinIcon", kCoinGold, kCoinRim);
    std::shared_ptr<Texture> drift = UiArt::Disc("DriftIcon", kDriftBadge, kBadgeRim);
    std::shared_ptr<Texture> grip = UiArt::Disc("GripIcon", kGripBadge, kBadgeRim);
    std::shared_ptr<Texture> face = UiArt::TileFace("CarTileFace");
};

// Holds the parts by reference, so it must not outlive the BuildCarShop call. Anything that runs
// later, such as a click handler or the tile template, has to copy what it needs out of it.
struct Shop {
    const CarShopParts& p;
    CarSelectionMenu* s;
    Art art;

    // Pairs the label with its phrase line in the Localization list and returns it, so that colour
    // or alignment can be set in the same statement. It does not write the text itself, and
    // `words` must not be null here.
    Text* Say(Text* t, int line) const {
        p.words->words.push_back({t, line});
        return t;
    }
    // Wraps an action on the shop as a click handler. The Ref is resolved at each click, not at
    // build time, so a click that finds no shop does nothing. Only the Ref and the action are
    // captured, never the Shop helper, which is gone by then.
    std::function<void()> Call(std::function<void(CarSelectionMenu&)> fn) const {
        return [shop = Ref<CarSelectionMenu>(s), fn = std::move(fn)] {
            if (CarSelectionMenu* m = shop.Get()) fn(*m);
        };
    }
    // The button is made with an empty caption, because its text belongs to the phrase line
    // registered through Say.
    Button* LocalButton(GameObject* parent, const std::string& name, int line, const Spot& spot,
                        std::function<void()> onClick) const {
        Button* b = W::MakeButton(p.e, parent, name, {}, spot, std::move(onClick));
        Say(W::LabelOf(*b), line);
        return b;
    }
    // Pictures ignore the pointer, so a coin or badge lying on a button does not swallow the click
    // meant for it.
    Image* Picture(GameObject* parent, const std::string& name, const Spot& spot, std::shared_ptr<Texture> t) const {
        Image* img = W::Box(p.e, parent, name, spot, Color::white);
        img->sprite = std::move(t);
        img->raycastTarget = false;
        return img;
    }
};

// A price with the coin before it, as one line.
Text* CoinPrice(const Shop& b, GameObject* parent, const std::string& name, const Spot& spot, int size, Image** icon) {
    const float h = spot.size.y;
    // Places the coin 150 left of the middle, measured from the left edge: for a block 580 wide
    // and 96 high that is 580 * 0.5 - 150 = 140, with an icon 57.6 across.
    Image* coin = b.Picture(parent, name + "Coin", {kLeftMiddle, {spot.size.x * 0.5f - 150, 0}, {h * 0.6f, h * 0.6f}},
                            b.art.coin);
    // The icon is an optional result: pass null when the coin needs no further placing.
    if (icon) *icon = coin;
    return W::Label(b.p.e, parent, name, {}, {W::kCentre, {30, 0}, {spot.size.x - 60, h}}, size);
}

// The car name and the player's coins are created blank and stored on the shop, which fills them
// in; the other captions go through Say. The arrows call ChangeCar with -1 and 1, so the stepping
// itself stays in the shop component.
void Header(Shop& b, GameObject* ui) {
    Engine& e = b.p.e;
    CarSelectionMenu& s = *b.s;
    const auto left = TextAnchor::MiddleLeft;
    // A soft shade under the name, so the garage's bright pillars never run through the letters.
    b.Picture(ui, "CarShopHeaderShade", {W::kTopLeft, {0, 0}, {1100, 300}}, UiArt::CornerShade("HeaderShade", kHeaderShade));
    b.Say(W::Label(e, ui, "CarShopTitle", {}, {W::kTopLeft, {60, -40}, {700, 60}}, W::kBodySize, left), Line::Cars)
        ->color = W::kAccent;
    s.CarNameText = W::Label(e, ui, "CarNameText", {}, {W::kTopLeft, {60, -100}, {900, 96}}, kNameFont, left);
    b.Say(W::Label(e, ui, "CarShopHint", {}, {W::kTopLeft, {60, -196}, {900, 44}}, W::kSmallSize, left),
          Line::ChooseCar)
        ->color = kFaded;
    const auto right = TextAnchor::MiddleRight;
    // The text ends 110 from the right edge because the coin icon takes 40 to 94, which leaves a
    // gap of 16.
    s.PlayerCoinText = W::Label(e, ui, "PlayerCoinText", {}, {W::kTopRight, {-110, -40}, {520, 70}}, W::kTitleSize, right);
    b.Picture(ui, "PlayerCoinIcon", {W::kTopRight, {-40, -50}, {54, 54}}, b.art.coin);
    b.Say(W::Label(e, ui, "CarShopCoinsLabel", {}, {W::kTopRight, {-40, -112}, {520, 40}}, W::kSmallSize, right),
          Line::Coins)
        ->color = kFaded;
    Button* prev = W::MakeButton(e, ui, "PreviousCarButton", "<", {kLeftMiddle, {40, 40}, {kArrowSize, kArrowSize}},
                                 b.Call([](CarSelectionMenu& m) { m.ChangeCar(-1); }));
    Button* next = W::MakeButton(e, ui, "NextCarButton", ">", {kRightMiddle, {-40, 40}, {kArrowSize, kArrowSize}},
                                 b.Call([](CarSelectionMenu& m) { m.ChangeCar(1); }));
    W::LabelOf(*prev)->fontSize = kArrowFont;
    W::LabelOf(*next)->fontSize = kArrowFont;
}

// Builds the price side of the shop: the discount strip, the buy button and the level notice. All
// of them are created here whatever car is shown, and their objects are stored on the shop so that
// it can switch between them.
void PriceBlocks(Shop& b, GameObject* ui) {
    Engine& e = b.p.e;
    CarSelectionMenu& s = *b.s;
    // The list price struck through and the discount, above the buy button.
    GameObject* discount = W::Node(e, ui, "CarDiscountPanel", {W::kBottomRight, {-40, 150}, {kBlockWidth, 56}});
    s.CarDiscountPanel = discount;
    s.CarOriginalPrice = W::Label(e, discount, "CarOriginalPrice", {}, {kLeftMiddle, {100, 0}, {300, 56}},
                                  W::kBodySize, TextAnchor::MiddleRight);
    s.CarOriginalPrice->color = kFaded;
    Image* badge = W::Box(e, discount, "CarDiscountBadge", {kRightMiddle, {0, 0}, {150, 52}}, W::kAccent);
    badge->raycastTarget = false;
    s.CarDiscount = W::Label(e, &badge->gameObject(), "CarDiscount", {}, {W::kCentre, {}, {150, 52}});

    Button* buy = W::MakeButton(e, ui, "BuyCarButton", {}, kBlockSpot,
                                b.Call([](CarSelectionMenu& m) { m.BuySelectedCar(); }));
    // The tint goes on the button's own Image, so MakeButton must have put one on the button's
    // object.
    buy->gameObject().GetComponent<Image>()->color = kBuyTint;
    Text* buyLabel = b.Say(W::LabelOf(*buy), Line::Buy);
    // The caption is moved from the button's middle to its right end, since the left end is needed
    // for the coin and the price.
    RectTransform::Of(buyLabel->gameObject()).Place(kRightMiddle, kRightMiddle, {-30, 0}, {200, kBlockHeight});
    buyLabel->alignment = TextAnchor::MiddleRight;
    s.BuyCarButton = &buy->gameObject();
    Image* coin = nullptr;
    // kBlockSpot only supplies the size here. CoinPrice lays the pair out around the middle, and
    // the two Place calls below then move it to the left: coin from 24 to 78, price from 90.
    s.BuyCarPrice = CoinPrice(b, &buy->gameObject(), "BuyCarPrice", kBlockSpot, W::kTitleSize, &coin);
    RectTransform::Of(s.BuyCarPrice->gameObject()).Place(kLeftMiddle, kLeftMiddle, {90, 0}, {300, kBlockHeight});
    s.BuyCarPrice->alignment = TextAnchor::MiddleLeft;
    RectTransform::Of(coin->gameObject()).Place(kLeftMiddle, kLeftMiddle, {24, 0}, {54, 54});
    s.BuyCarButtonIcon = coin;

    Image* level = W::Box(e, ui, "NotEnoughtLevelPanel", kBlockSpot, kLockTint);
    s.NotEnoughtLevelPanel = &level->gameObject();
    b.Say(W::Label(e, &level->gameObject(), "NotEnoughtLevelLabel", {}, {kLeftMiddle, {30, 0}, {380, kBlockHeight}},
                   W::kBodySize, TextAnchor::MiddleLeft),
          Line::LevelRequired);
    s.NotEnoughtLevelText = W::Label(e, &level->gameObject(), "NotEnoughtLevelText", {},
                                     {kRightMiddle, {-30, 0}, {150, kBlockHeight}}, W::kTitleSize, TextAnchor::MiddleRight);
}

// The block for a car the player has: a caption and the handling button. The picture on the button
// starts as the drift badge, and both badge textures are handed to the shop so it can swap them
// when the handling changes.
void OwnedBlock(Shop& b, GameObject* ui) {
    Engine& e = b.p.e;
    CarSelectionMenu& s = *b.s;
    Image* owned = W::Box(e, ui, "LowPanels", kBlockSpot, kOwnedTint);
    s.LowPanels = &owned->gameObject();
    b.Say(W::Label(e, s.LowPanels.Get(), "OwnedLabel", {}, {kLeftMiddle, {30, 0}, {220, kBlockHeight}}, W::kBodySize,
                   TextAnchor::MiddleLeft),
          Line::Owned)
        ->color = kGripBadge;
    Button* grip = W::MakeButton(e, s.LowPanels.Get(), "CarGripButton", {}, {kRightMiddle, {-12, 0}, {300, 72}},
                                 b.Call([](CarSelectionMenu& m) { m.ChangeCarGrip(); }));
    Text* label = b.Say(W::LabelOf(*grip), Line::Handling);
    // As on the buy button, the caption moves to one end so the badge has the other.
    RectTransform::Of(label->gameObject()).Place(kLeftMiddle, kLeftMiddle, {20, 0}, {200, 72});
    label->alignment = TextAnchor::MiddleLeft;
    s.CarGripImage = b.Picture(&grip->gameObject(), "CarGripImage", {kRightMiddle, {-16, 0}, {48, 48}}, b.art.drift);
    s.GripIcon = b.art.grip;
    s.DriftIcon = b.art.drift;
}

// One tile of the list: the picture, the name, the price or the level needed, the discount, the
// grip badge of an owned car and a strip under the car to drive.
std::shared_ptr<Template> TileTemplate(const Shop& b) {
    Localization* words = b.p.words;
    // The textures are copied into the template because it can run long after this build has
    // ended, when a reference to the Shop would dangle. `words` is copied only as a pointer, so
    // the Localization object must live as long as the template.
    const Art art = b.art;
    return std::make_shared<Template>("CarPreview", [words, art](Engine& e, GameObject* parent) {
        GameObject* tile = W::Node(e, parent, "CarPreview", {kLeftMiddle, {}, {kTileWidth, kTileHeight}});
        auto* t = tile->AddComponent<CarPreviewSetupper>();
        // The tile's own Image is the one that takes the pointer; the pictures on it are made
        // quiet so that they do not get in its way.
        t->BackgroundImage = tile->AddComponent<Image>();
        t->BackgroundImage->sprite = art.face;
        auto quiet = [](Image* i) {
            i->raycastTarget = false;
            return i;
        };
        // Keeps the picture at 16:9: 330 - 20 = 310 wide gives 310 * 9 / 16 = 174.4 high. Starting
        // 10 down, it ends at about 184, just above the name at 190.
        t->Preview = W::Node(e, tile, "Preview", {W::kTop, {0, -10}, {kTileWidth - 20, (kTileWidth - 20) * 9 / 16}})
                         ->AddComponent<RawImage>();
        t->Preview->raycastTarget = false;
        t->NameText = W::Label(e, tile, "CarName", {}, {W::kTop, {0, -190}, {kTileWidth - 20, 44}});
        t->GripIcon = quiet(W::Box(e, tile, "GripIcon", {W::kTopRight, {-18, -18}, {40, 40}}, Color::white));
        // The position in the array matters: 0 is drift and 1 is grip.
        t->GripTypeIcons[0] = art.drift;
        t->GripTypeIcons[1] = art.grip;
        // The price, the level needed and the owned caption share this strip 62 above the bottom,
        // so a tile is meant to show one of them at a time.
        t->PriceUI = W::Node(e, tile, "PriceUI", {W::kBottom, {0, 62}, {kTileWidth - 20, 48}});
        t->PriceIcon = quiet(W::Box(e, t->PriceUI.Get(), "PriceIcon", {kLeftMiddle, {60, 0}, {36, 36}}, Color::white));
        t->PriceIcon->sprite = art.coin;
        t->PriceText = W::Label(e, t->PriceUI.Get(), "PriceText", {}, {kLeftMiddle, {106, 0}, {200, 48}}, W::kBodySize,
                                TextAnchor::MiddleLeft);
        t->LevelUI = W::Node(e, tile, "LevelUI", {W::kBottom, {0, 62}, {kTileWidth - 20, 48}});
        // The text is looked up when the tile is made and is not registered through Say, so an
        // existing tile does not follow a later change of language by way of that list. Without a
        // Localization object it stays blank.
        Text* level = W::Label(e, t->LevelUI.Get(), "LevelLabel", words ? words->LocalizeString(Line::Level) : "",
                               {kLeftMiddle, {40, 0}, {170, 48}}, W::kBodySize, TextAnchor::MiddleRight);
        level->color = kLevelText;
        t->LevelText = W::Label(e, t->LevelUI.Get(), "LevelText", {}, {kLeftMiddle, {220, 0}, {80, 48}}, W::kBodySize,
                                TextAnchor::MiddleLeft);
        Text* owned = W::Label(e, tile, "OwnedUI", words ? words->LocalizeString(Line::Owned) : "",
                               {W::kBottom, {0, 62}, {kTileWidth - 20, 48}});
        owned->color = kGripBadge;
        t->OwnedUI = &owned->gameObject();
        // Fits between its neighbours: the selected mark fills 0 to 8, this strip 18 to 54, and
        // the price strip starts at 62.
        t->DiscountUI = W::Node(e, tile, "DiscountUI", {W::kBottom, {0, 18}, {kTileWidth - 20, 36}});
        t->OriginalPriceText = W::Label(e, t->DiscountUI.Get(), "OriginalPriceText", {},
                                        {kLeftMiddle, {30, 0}, {160, 36}}, W::kSmallSize, TextAnchor::MiddleRight);
        t->OriginalPriceText->color = kFaded;
        t->DiscountText = W::Label(e, t->DiscountUI.Get(), "DiscountText", {}, {kLeftMiddle, {200, 0}, {90, 36}},
                                   W::kSmallSize, TextAnchor::MiddleLeft);
        t->DiscountText->color = W::kAccent;
        Image* mark = quiet(W::Box(e, tile, "SelectedMark", {W::kBottom, {0, 0}, {kTileWidth, 8}}, W::kAccent));
        t->SelectedMark = &mark->gameObject();
        return tile;
    });
}

// The full list is a second screen beside the shop's own widgets. It is made of nested objects: a
// row that scrolls, a viewport that clips, and a content object that the tiles are put into. Only
// the empty frame is built here, along with the template for the tiles.
void TileList(Shop& b, GameObject* panel) {
    Engine& e = b.p.e;
    CarSelectionMenu& s = *b.s;
    GameObject* list = W::Panel(e, panel, "CarPreviewMenu", kListTint);
    s.CarPreviewMenuUI = list;
    b.Say(W::Label(e, list, "CarPreviewMenuTitle", {}, {W::kTop, {0, -90}, {1200, 90}}, W::kTitleSize), Line::AllCars);
    b.Say(W::Label(e, list, "CarPreviewMenuHint", {}, {W::kTop, {0, -170}, {1200, 50}}, W::kSmallSize), Line::ChooseCar)
        ->color = kFaded;
    s.PlayerCoinTextInCarPreview = W::Label(e, list, "PlayerCoinTextInCarPreview", {},
                                            {W::kTopRight, {-110, -40}, {520, 70}}, W::kTitleSize, TextAnchor::MiddleRight);
    b.Picture(list, "PreviewCoinIcon", {W::kTopRight, {-40, -50}, {54, 54}}, b.art.coin);
    GameObject* row = W::Node(e, list, "CarPreviewScroll", {W::kCentre, {0, 0}, {kListWidth, kTileHeight + 40}});
    // The clear Image draws nothing, but gives the row a surface under the pointer, so a drag can
    // also begin in the gaps between tiles.
    row->AddComponent<Image>()->color = Color::clear;
    auto* scroll = row->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* view = W::Panel(e, row, "CarPreviewViewport");
    view->AddComponent<RectMask>();
    // Starts with no width, since the number of tiles is not known yet.
    GameObject* content = W::Node(e, view, "CarPreviewIconContainer", {kLeftMiddle, {}, {0, kTileHeight + 40}});
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    // At full tile width, five tiles need 12 + 5 * 330 + 4 * 26 + 12 = 1778 and fit the 1800 row,
    // while six need 2134 and have to be scrolled.
    layout->spacing = kTileGap;
    // The layout leaves the height alone, so tiles keep their own 340 inside the slightly taller
    // content.
    layout->controlChildHeight = false;
    layout->padding = {kListPadding, kListPadding, 0, 0};
    scroll->viewport = &RectTransform::Of(*view);
    scroll->content = &RectTransform::Of(*content);
    s.CarPreviewIconContainer = content;
    s.OriginalCarPreviewUI = TileTemplate(b);
    b.LocalButton(list, "CarPreviewMenuBackButton", Line::Back, kBackSpot,
                  b.Call([](CarSelectionMenu& m) { m.OpenCloseCarPreviewsMenu(false); }));
}

// A dimmed layer over the whole panel with a message box in its middle. The message text is left
// blank for the shop to write before it shows the layer.
void Warning(Shop& b, GameObject* panel) {
    Engine& e = b.p.e;
    CarSelectionMenu& s = *b.s;
    GameObject* dim = W::Panel(e, panel, "WarningMessageUI", kWarningTint);
    s.WarningMessageUI = dim;
    Image* box = W::Box(e, dim, "WarningMessageBox", {W::kCentre, {}, {900, 320}}, W::kPanelTint);
    s.WarningMessageText = W::Label(e, &box->gameObject(), "WarningMessageText", {}, {W::kTop, {0, -40}, {820, 140}},
                                    W::kTitleSize);
    b.LocalButton(&box->gameObject(), "CloseWarningMessageButton", Line::Ok, {W::kBottom, {0, 36}, {300, 80}},
                  b.Call([](CarSelectionMenu& m) { m.CloseWarningMessage(); }));
    // Switched off only after everything in it is built and stored, so the shop needs just to
    // activate it.
    dim->SetActive(false);
}
// The car wash on the stand: a spray over the shown car, its splash, and the button beside the
// shop's others.
void WashBay(Shop& b, GameObject* ui) {
    Engine& e = b.p.e;
    // The bay hangs on the stand, so the positions below are relative to it; without a stand it
    // becomes an object with no parent.
    GameObject* bay = e.CreateObject("CarWash", b.p.stand ? &b.p.stand->gameObject() : nullptr);
    bay->transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
    // A quarter turn about x points the spray down from its place 2.2 above the stand.
    bay->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* spray = bay->AddComponent<ParticleSystem>();
    // Neither the spray nor the sound may start with the scene: both wait for WashCar, and the
    // spray does not repeat.
    spray->main.playOnAwake = false;
    spray->main.loop = false;
    spray->main.duration = kWashSeconds;
    spray->main.startColor = Color(0.75f, 0.85f, 1.0f, 0.55f);
    auto* splash = bay->AddComponent<AudioSource>();
    splash->playOnAwake = false;
    auto* wash = bay->AddComponent<CarWash>();
    wash->SelectionMenu = b.s;
    wash->System = spray;
    wash->Source = splash;
    wash->clips = VehicleSoundBank::NearMissWhooshes();
    // Captures the wash through a Ref rather than the shop, since the click goes straight to the
    // CarWash component.
    b.LocalButton(ui, "CarWashButton", Line::CarWash, kWashSpot, [w = Ref<CarWash>(wash)] {
        if (CarWash* c = w.Get()) c->WashCar();
    });
}

}  // namespace

// The component is added first because every helper writes into its fields, and the stand and
// camera are set on it before any widget exists. `parts.menu` must not be null, while the stand
// may be.
CarSelectionMenu* BuildCarShop(const CarShopParts& parts, GameObject* panel) {
    Engine& e = parts.e;
    auto* s = parts.menu->gameObject().AddComponent<CarSelectionMenu>();
    // The empty braces run Art's default initialisers, which is where the textures are made.
    Shop b{parts, s, {}};
    s->Stand = parts.stand;
    s->MenuCamera = parts.camera;
    GameObject* ui = W::Panel(e, panel, "carSelectionMenu");
    s->CarSelectionMenuUI = ui;
    s->CarSelection = ui;
    Header(b, ui);
    PriceBlocks(b, ui);
    OwnedBlock(b, ui);
    // Written out rather than made with Call, because the main panel has to open even when the
    // shop can no longer be found.
    b.LocalButton(ui, "carSelectionMenuBackButton", Line::Back, kBackSpot, [shop = Ref<CarSelectionMenu>(s)] {
        // Leaving the shop puts the car to drive back on the stand.
        if (CarSelectionMenu* m = shop.Get()) m->RestorePlayerVehicle();
        if (MainMenuManager* menu = MainMenuManager::Instance) menu->OpenMainPanel();
    });
    b.LocalButton(ui, "AllCarsButton", Line::AllCars, kListSpot,
                  b.Call([](CarSelectionMenu& m) { m.OpenCloseCarPreviewsMenu(true); }));
    Ref<CarViewOrbit> orbit(parts.orbit);
    b.LocalButton(ui, "OrbitViewButton", Line::OrbitView, kOrbitSpot, [orbit] {
        if (CarViewOrbit* v = orbit.Get()) v->StartFadeIn();
    });
    WashBay(b, ui);
    // The list and the warning are placed under `panel`, beside the shop's widgets and not inside
    // them, so hiding `ui` does not hide these two.
    TileList(b, panel);
    Warning(b, panel);
    if (parts.stand) {
        GameObject* fx = e.CreateObject("BuyCarEffect", &parts.stand->gameObject());
        fx->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
        // A quarter turn the opposite way from the wash spray, so this effect rises from the
        // stand.
        fx->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        s->BuyCarEffect = fx->AddComponent<ParticleSystem>();
        s->BuyCarEffect->main.playOnAwake = false;
        s->BuyCarEffect->main.loop = false;
    }
    return s;
}

}  // namespace smk
