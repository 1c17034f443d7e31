/*
 * Prepares a running car shop in two stages. Building a ShopScene stores a player level and
 * registers the texts and one counting model template per car, but makes no shop yet. A test then
 * changes the store or the catalogue as it needs and calls Load, which makes the menu, attaches
 * the shop with its data and widgets, and runs one frame. Scene and shop share one catalogue
 * object, so an edit to data reaches both.
 */
#pragma once
// The menu test scene with the car shop on the menu manager's object: a small catalogue of four
// cars (one owned from the start, two cheap ones at level 1, one at level 5), a menu model per car
// that counts how often it is built, the shop's widgets, and the menu texts in two languages.
#include <map>
#include <memory>
#include <string>

#include "appearance/CarPreviewSetupper.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/Texture.h"
#include "engine/ui/RawImage.h"
#include "menu/CarSelectionMenu.h"
#include "menu/GameData.h"
#include "menu_test_scene.h"
#include "settings/Localization.h"

namespace smk::shop_test {

namespace W = MenuWidgets;

// The order gives the car indexes the tests use, and each call returns a new list, so a test may
// edit its own. At a fifth of the list price the cars cost 0, 2,000, 2,469 and 12,400. The fields
// of view all differ, so a camera following the wrong car is noticed.
inline std::shared_ptr<GameData> Catalogue() {
    auto data = std::make_shared<GameData>();
    auto car = [](std::string name, int price, int level, bool unlocked, float fov) {
        CarClass c;
        c.CarName = std::move(name);
        c.Price = price;
        c.LevelRequired = level;
        c.Unlocked = unlocked;
        c.carFov = fov;
        return c;
    };
    data->CarList = {car("Kestrel", 0, 0, true, 28.0f), car("Ronin", 10000, 1, false, 35.0f),
                     car("Bison", 12345, 1, false, 30.0f), car("Mako", 62000, 5, false, 24.0f)};
    return data;
}

// Line 12 is the coins-short warning; the other lines are filler.
inline std::string MenuTexts() {
    // Lines count from 0: the loop writes 0 to 11, so the warning lands on 12. A slash parts the
    // two languages.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Line " + std::to_string(i) + "/Riga " + std::to_string(i) + "\n";
    return text + "Not enough coins!/Monete insufficienti!\n";
}

// The model builders hold a pointer to this scene to count in builds, so a scene must not be
// copied or moved.
struct ShopScene {
    menu_test::MenuTestScene menu;
    std::shared_ptr<GameData> data = Catalogue();
    std::map<std::string, int> builds;
    // This and the three handles after it stay empty until Load sets them.
    Ref<CarSelectionMenu> shop;
    Ref<Camera> camera;
    Ref<GameObject> instancePosition;
    Ref<GameObject> tiles;

    ShopScene() {
        menu.store->SetInt("PlayerLevel", 1);  // level 1 already rewarded: no level-up pays coins
        Resources& res = Resources::Of(menu.engine);
        res.RegisterText("Localization/Text/Menu", MenuTexts());
        for (const CarClass& c : data->CarList) {
            const std::string name = c.CarName;
            // The name is captured by value because the builder runs after the loop variable is
            // gone. A car renamed later finds a model only if its new name is among those
            // registered here.
            res.RegisterTemplate("MenuVehicles/" + name, [this, name](Engine& e, GameObject* parent) {
                ++builds[name];
                return e.CreateObject("Menu" + name, parent);
            });
        }
    }

    // Loads the menu, adds the shop and runs the frame in which it starts.
    CarSelectionMenu& Load() {
        MainMenuManager& m = menu.Load();
        Engine& e = menu.engine;
        GameObject* host = &m.gameObject();
        host->AddComponent<Localization>();
        auto* s = host->AddComponent<CarSelectionMenu>();
        s->gameData = data;
        Widgets(e, *s);
        // The data and widgets are set before this step because the shop starts in this frame.
        // Stored values a test wants at the start must be written before Load.
        menu.engine.Step(1, menu_test::kFrame);
        shop = s;
        return *s;
    }

    // Tests find these widgets by the name strings given here, so renaming one breaks its lookups
    // even though the shop's field is still set.
    void Widgets(Engine& e, CarSelectionMenu& s) {
        GameObject* canvas = menu.Find("Canvas");
        GameObject* ui = W::Panel(e, canvas, "CarSelectionMenuUI");
        s.CarSelectionMenuUI = ui;
        s.CarSelection = ui;
        s.CarPreviewMenuUI = W::Panel(e, canvas, "CarPreviewMenuUI");
        s.WarningMessageUI = W::Panel(e, canvas, "WarningMessageUI");
        // Starts hidden, so a warning found active was opened by the shop.
        s.WarningMessageUI->SetActive(false);
        s.WarningMessageText = W::Label(e, s.WarningMessageUI.Get(), "WarningMessageText", {}, {});
        const W::Spot spot{W::kCentre, {}, {200, 60}};
        s.BuyCarButton = &W::MakeButton(e, ui, "BuyCarButton", {}, spot, [] {})->gameObject();
        s.BuyCarPrice = W::Label(e, ui, "BuyCarPrice", {}, spot);
        s.BuyCarButtonIcon = W::Box(e, ui, "BuyCarButtonIcon", spot, Color::white);
        s.CarDiscountPanel = W::Panel(e, ui, "CarDiscountPanel");
        s.CarOriginalPrice = W::Label(e, ui, "CarOriginalPrice", {}, spot);
        s.CarDiscount = W::Label(e, ui, "CarDiscount", {}, spot);
        s.PlayerCoinText = W::Label(e, ui, "PlayerCoinText", {}, spot);
        s.PlayerCoinTextInCarPreview = W::Label(e, s.CarPreviewMenuUI.Get(), "PlayerCoinTextInCarPreview", {}, spot);
        s.NotEnoughtLevelPanel = W::Panel(e, ui, "NotEnoughtLevelPanel");
        s.NotEnoughtLevelText = W::Label(e, ui, "NotEnoughtLevelText", {}, spot);
        s.LowPanels = W::Panel(e, ui, "LowPanels");
        s.CarGripImage = W::Box(e, ui, "CarGripImage", spot, Color::white);
        s.GripIcon = std::make_shared<Texture>("GripIcon", 2, 2);
        s.DriftIcon = std::make_shared<Texture>("DriftIcon", 2, 2);
        s.BuyCarEffect = e.CreateObject("BuyCarEffect")->AddComponent<ParticleSystem>();
        s.BuyCarEffect->main.playOnAwake = false;
        GameObject* cam = e.CreateObject("ShopCamera");
        camera = cam->AddComponent<Camera>();
        // No car in the catalogue has 40, so a pull toward one of them shows.
        camera->fieldOfView = 40.0f;
        s.MenuCamera = camera;
        instancePosition = e.CreateObject("InstancePosition");
        s.InstancePosition = instancePosition;
        tiles = W::Panel(e, s.CarPreviewMenuUI.Get(), "CarPreviewIconContainer");
        s.CarPreviewIconContainer = tiles;
        s.OriginalCarPreviewUI = TileTemplate();
    }

    static std::shared_ptr<Template> TileTemplate() {
        return std::make_shared<Template>("CarPreview", [](Engine& e, GameObject* parent) {
            const W::Spot spot{W::kCentre, {}, {100, 40}};
            GameObject* tile = W::Node(e, parent, "CarPreview", {W::kCentre, {}, {300, 200}});
            auto* t = tile->AddComponent<CarPreviewSetupper>();
            t->BackgroundImage = tile->AddComponent<Image>();
            t->Preview = W::Node(e, tile, "Preview", spot)->AddComponent<RawImage>();
            t->PriceUI = W::Node(e, tile, "PriceUI", spot);
            t->PriceText = W::Label(e, t->PriceUI.Get(), "PriceText", {}, spot);
            t->PriceIcon = W::Box(e, t->PriceUI.Get(), "PriceIcon", spot, Color::white);
            t->DiscountUI = W::Node(e, tile, "DiscountUI", spot);
            t->OriginalPriceText = W::Label(e, t->DiscountUI.Get(), "OriginalPriceText", {}, spot);
            t->DiscountText = W::Label(e, t->DiscountUI.Get(), "DiscountText", {}, spot);
            t->LevelUI = W::Node(e, tile, "LevelUI", spot);
            t->LevelText = W::Label(e, t->LevelUI.Get(), "LevelText", {}, spot);
            t->GripIcon = W::Box(e, tile, "GripIcon", spot, Color::white);
            // Index 0 is drift and 1 is grip, while the stored setting is 1 for grip and 2 for
            // drift, so the setting is not the index.
            t->GripTypeIcons[0] = std::make_shared<Texture>("DriftBadge", 2, 2);
            t->GripTypeIcons[1] = std::make_shared<Texture>("GripBadge", 2, 2);
            t->SelectedMark = W::Node(e, tile, "SelectedMark", spot);
            t->OwnedUI = W::Node(e, tile, "OwnedUI", spot);
            return tile;
        });
    }

    CarPreviewSetupper* Tile(const std::string& car) const {
        const std::string name = std::string(CarPreviewSetupper::kTileNamePrefix) + car;
        // The list rebuilt last is the one at the end (the tiles it replaced go at the frame's end).
        CarPreviewSetupper* found = nullptr;
        // The loop does not stop at a match, so a later child replaces an earlier one. The result
        // is null when no live tile bears the name.
        for (auto& child : tiles->children())
            if (child->IsAlive() && child->name() == name) found = child->GetComponent<CarPreviewSetupper>();
        return found;
    }
    // Read from the store, not from the menu's own figure; -1 marks a missing key, which 0 would
    // hide.
    int Coins() const { return menu.store->GetInt("Coins", -1); }
};

}  // namespace smk::shop_test
