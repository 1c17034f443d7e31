/*
 * Fills one tile of the menu's car list and reacts to a tap on it. The setup methods write what
 * the caller has already worked out, such as price, ownership and level, into optional widgets.
 * The tap finds the car by carName, so SetCarName and SetCarSelection must have been called before
 * it can work.
 */
#include "appearance/CarPreviewSetupper.h"

#include "appearance/CarIcons.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/math/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "menu/CarSelectionMenu.h"
#include "menu/MainMenuManager.h"

namespace smk {

namespace {
constexpr Color kOwnedBackground = Color::white;
constexpr Color kLockedBackground{0.8f, 0.8f, 0.8f, 0.5f};
constexpr Color kCanPay = Color::white;
constexpr Color kCannotPay{1.0f, 0.0f, 0.0f, 1.0f};

void SetShown(const Ref<GameObject>& g, bool shown) {
    if (GameObject* obj = g.Get()) obj->SetActive(shown);
}
void SetText(const Ref<Text>& t, std::string value) {
    if (Text* label = t.Get()) label->text = std::move(value);
}
}  // namespace

void CarPreviewSetupper::SetupPreviewImage(const std::string& name) {
    CarIcons::Show(engine(), Preview, name);
    SetText(NameText, name);
}

void CarPreviewSetupper::SetupBackgroundImage(bool unlocked) {
    if (Image* bg = BackgroundImage.Get()) bg->color = unlocked ? kOwnedBackground : kLockedBackground;
}

void CarPreviewSetupper::SetupPriceUI(bool unlocked, int Price, bool CanEffort, bool enoughtLevel, int levelRequired,
                                      bool discounted, int originalPrice, const std::string& discountAmount, int grip) {
    // Exactly one of three badges shows: owned when unlocked, price when locked with enough level,
    // level when locked without it. The texts are filled in even while their badge is hidden.
    SetShown(PriceUI, enoughtLevel && !unlocked);
    SetText(PriceText, FormatN0(Price));
    const Color tint = CanEffort ? kCanPay : kCannotPay;
    if (Text* t = PriceText.Get()) t->color = tint;
    if (Image* icon = PriceIcon.Get()) icon->color = tint;
    SetShown(DiscountUI, discounted);
    SetText(OriginalPriceText, FormatN0(originalPrice));
    SetText(DiscountText, discountAmount);
    SetShown(LevelUI, !enoughtLevel && !unlocked);
    SetShown(OwnedUI, unlocked);
    SetText(LevelText, FormatN0(levelRequired));
    if (Image* badge = GripIcon.Get()) {
        badge->gameObject().SetActive(unlocked);
        // The drift mode takes icon 0 and every other value takes icon 1.
        badge->sprite = grip == SavedStateKeys::kGripModeDrift ? GripTypeIcons[0] : GripTypeIcons[1];
    }
}

void CarPreviewSetupper::SetSelected(bool selected) { SetShown(SelectedMark, selected); }

void CarPreviewSetupper::OnPointerClick(PointerEventData&) {
    CarSelectionMenu* menu = CarSelection.Get();
    if (!menu) return;
    // The id is set first, since UpdateTheCar is given no car and the choice has to be in the menu
    // by then.
    menu->CarID = menu->GetCarIdFromName(carName);
    menu->UpdateTheCar();
    // The sound is optional: without a main menu the car is still changed and the list still
    // closes.
    if (MainMenuManager* m = MainMenuManager::Instance) m->PlayMenuSound(MainMenuManager::kSoundCarPicked);
    menu->OpenCloseCarPreviewsMenu(false);
}

}  // namespace smk
