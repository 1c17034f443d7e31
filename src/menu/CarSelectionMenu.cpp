/*
 * Runs the car shop: one car on view with its price, level and grip, and a list of tiles for the
 * whole catalogue. CarID is the shared state, an index into gameData->CarList, and Entry checks it
 * before use. Browsing changes CarID and calls UpdateTheCar, which refreshes the labels, stores an
 * owned car as the selection and swaps the model only when the car differs. Coins, ownership and
 * grip are read back from the wallet and the saved store whenever they are needed. Start must load
 * the catalogue before anything can be shown; after that, coin changes and OnCarInformationChange
 * rebuild the tiles.
 */
#include "menu/CarSelectionMenu.h"

#include "appearance/CarPreviewSetupper.h"
#include "core/CoinWallet.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Rounding.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/GameData.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuCarStand.h"
#include "menu/ProfileMath.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"

namespace smk {

namespace keys = SavedStateKeys;

namespace {
constexpr Color kCanPay = Color::white;
constexpr Color kCannotPay{1.0f, 0.0f, 0.0f, 1.0f};

// Widgets that are not assigned are skipped, so a scene may leave some out.
void SetText(const Ref<Text>& t, std::string value) {
    if (Text* label = t.Get()) label->text = std::move(value);
}
void SetShown(const Ref<GameObject>& g, bool shown) {
    if (GameObject* obj = g.Get()) obj->SetActive(shown);
}
}  // namespace

// ---- lookups ----

const CarClass* CarSelectionMenu::Entry(int ID) const {
    // The one bounds check for catalogue indices. Callers test for null, which also covers a
    // catalogue that did not load and an empty one.
    if (!gameData || ID < 0 || ID >= static_cast<int>(gameData->CarList.size())) return nullptr;
    return &gameData->CarList[static_cast<size_t>(ID)];
}

// An unknown name gives 0, the same as the first car, so the caller cannot tell the two apart.
// With an empty catalogue Entry then turns that 0 into null.
int CarSelectionMenu::GetCarIdFromName(const std::string& carName) const {
    if (!gameData) return 0;
    for (size_t i = 0; i < gameData->CarList.size(); ++i)
        if (gameData->CarList[i].CarName == carName) return static_cast<int>(i);
    return 0;
}

bool CarSelectionMenu::isCarUnlockedOrBought(int ID) const {
    const CarClass* e = Entry(ID);
    if (!e) return false;
    // Cars unlocked in the catalogue are owned without any saved key; for the rest, no store means
    // not owned.
    if (e->Unlocked) return true;
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    return s && s->GetInt(keys::CarKey(e->CarName, keys::kUnlockedSuffix), keys::kUnlockedDefault) == keys::kOwnedValue;
}

int CarSelectionMenu::PlayerLevel() const {
    // The menu's level wins when there is a menu; otherwise it is worked out from the saved
    // points, or from 0 points without a store.
    if (const MainMenuManager* menu = MainMenuManager::Instance) return menu->GetPlayerLevel();
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    const float points = s ? s->GetFloat(keys::kPlayerLevelPoints, keys::kPlayerLevelPointsDefault) : 0.0f;
    return ProfileMath::LevelFromPoints(points).level;
}

bool CarSelectionMenu::PlayerHasEnoughtlevel(int ID) const {
    const CarClass* e = Entry(ID);
    return e && PlayerLevel() >= e->LevelRequired;
}

int CarSelectionMenu::CalculateCarPrice(int carPrice) {
    // Step by step in single precision, then rounded as a double: the rounding sees the float
    // result, not the exact fifth (12345 costs 2469).
    const float p = static_cast<float>(carPrice);
    // kPriceCut is the share taken off, not the share left to pay.
    const float cut = kPriceCut * p;
    const float r = p - cut;
    return static_cast<int>(ClampToInt(RoundToInt64HalfEven(static_cast<double>(r))));
}

int CarSelectionMenu::Balance() const {
    const MainMenuManager* menu = MainMenuManager::Instance;
    // Without a menu this uses the same starting amount that BuySelectedCar passes when it charges
    // the wallet directly, so the check and the charge agree.
    return CoinWallet::Of(engine()).Balance(menu ? menu->StartingPlayerCoins : keys::kStartingPlayerCoins);
}

bool CarSelectionMenu::CanPlayerEffortTheCar(int ID) const {
    const CarClass* e = Entry(ID);
    // Compares with the reduced price, the one that is shown and charged.
    return e && Balance() >= CalculateCarPrice(e->Price);
}

int CarSelectionMenu::StoredGrip(const std::string& carName) const {
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    return s ? s->GetInt(keys::CarKey(carName, keys::kGripSuffix), keys::kGripDefault) : keys::kGripDefault;
}

std::string CarSelectionMenu::GetCarName() const {
    const CarClass* e = Entry(CarID);
    return e ? e->CarName : std::string();
}

CarBodyColor CarSelectionMenu::getActualStockCarColor() const {
    const CarClass* e = Entry(CarID);
    return e ? e->StockCarColor : CarBodyColor{};
}

// ---- lifecycle ----

void CarSelectionMenu::Awake() { Publish(); }

void CarSelectionMenu::Start() {
    // A catalogue that was already assigned is kept. This comes first because the count and the
    // lookup of the saved car below both need it.
    if (!gameData) gameData = Resources::Of(engine()).LoadData<GameData>(GameData::kResourcePath);
    NumberOfCarsAvailable = gameData ? static_cast<int>(gameData->CarList.size()) : 0;
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    // With no saved choice the first car is shown; an empty catalogue gives an empty name and
    // index 0, which Entry rejects.
    const std::string first = NumberOfCarsAvailable > 0 ? gameData->CarList.front().CarName : std::string();
    CarID = GetCarIdFromName(s ? s->GetString(keys::kCarName, first) : first);
    OptimizeMemory();
    // The wallet tells of every change of the coins, whoever made it.
    coinSub_ = CoinWallet::Of(engine()).changed.Subscribe([this](int) {
        // The tiles depend on the balance too, since each is told whether its price can be paid,
        // so the coin labels alone are not enough.
        UpdateCoinUI();
        InitializeCarPreview();
    });
    UpdateTheCar();
    OpenCloseCarPreviewsMenu(false);
    OnCarInformationChange.Subscribe([this] { InitializeCarPreview(); });
    // Drawn here as well, because UpdateTheCar reaches the tiles only when it has a car whose
    // model is not yet shown.
    InitializeCarPreview();
}

void CarSelectionMenu::OnDestroy() {
    // A zero coinSub_ means Start never subscribed, so there is nothing to undo.
    if (coinSub_ != 0) CoinWallet::Of(engine()).changed.Unsubscribe(coinSub_);
    coinSub_ = 0;
}

void CarSelectionMenu::Update() {
    Camera* cam = MenuCamera.Get();
    const CarClass* e = Entry(CarID);
    if (!cam || !e) return;
    // The cap at 1 keeps a long frame from overshooting the target. With t at 0.25, a view at 60
    // heading for 40 moves to 55 this frame and closes a quarter of the rest in the next one of
    // equal length.
    const float t = Mathf::Min(kFovEaseRate * engine().time().deltaTime(), 1.0f);
    cam->fieldOfView = cam->fieldOfView + (e->carFov - cam->fieldOfView) * t;
}

// The values are worked out when they are read, so they follow CarID without being published
// again.
void CarSelectionMenu::Publish() {
    Inspector& in = engine().inspector();
    using LL = long long;
    in.Publish("shop.carId", this, [this] { return InspectValue(LL{CarID}); });
    in.Publish("shop.carName", this, [this] { return InspectValue(GetCarName()); });
    in.Publish("shop.owned", this, [this] { return InspectValue(isCarUnlockedOrBought(CarID)); });
    in.Publish("shop.price", this, [this] {
        const CarClass* e = Entry(CarID);
        return InspectValue(LL{e ? CalculateCarPrice(e->Price) : 0});
    });
    in.Publish("shop.modelsPlaced", this, [this] { return InspectValue(LL{modelsPlaced_}); });
    in.Publish("shop.fov", this, [this] {
        const Camera* cam = MenuCamera.Get();
        return InspectValue(double{cam ? cam->fieldOfView : 0.0f});
    });
}

// ---- the single-car view ----

void CarSelectionMenu::ShowPurchase(const CarClass& e, bool owned, bool enough) {
    const int price = CalculateCarPrice(e.Price);
    const bool afford = Balance() >= price;
    // The button depends on the level, not on the coins: a player who is short still sees it, with
    // icon and price in red, and pressing it brings the warning from BuySelectedCar.
    SetShown(BuyCarButton, !owned && enough);
    SetShown(CarDiscountPanel, true);
    SetText(CarOriginalPrice, FormatN0(e.Price));
    SetText(CarDiscount, kDiscountLabel);
    // An owned car never shows the level lock, even if the player's level is below the
    // requirement.
    SetShown(NotEnoughtLevelPanel, !owned && !enough);
    SetShown(LowPanels, owned);
    SetText(BuyCarPrice, FormatN0(price));
    SetText(NotEnoughtLevelText, FormatN0(e.LevelRequired));
    const Color tint = afford ? kCanPay : kCannotPay;
    if (Image* icon = BuyCarButtonIcon.Get()) icon->color = tint;
    if (Text* label = BuyCarPrice.Get()) label->color = tint;
    SetText(CarNameText, e.CarName);
}

void CarSelectionMenu::UpdateTheCar() {
    const CarClass* e = Entry(CarID);
    if (!e) return;
    const bool owned = isCarUnlockedOrBought(CarID);
    ShowPurchase(*e, owned, PlayerHasEnoughtlevel());
    UpdateCoinUI();
    // Browsing onto an owned car selects it; a car that is not owned is only looked at.
    if (owned)
        if (ISavedStore* s = engine().services().Get<ISavedStore>()) s->SetString(keys::kCarName, e->CarName);
    // The labels above are refreshed on every call, but the model only when the car differs, so
    // buying the car on view does not load it again.
    const std::string shownId = kShownModelPrefix + std::to_string(CarID);
    if (lastCarID == shownId) return;
    PlaceModel(*e);
    lastCarID = shownId;
    // This also rebuilds the tiles. An owned car's name has been stored above by now, so the new
    // list marks the right one.
    UpdateCarGripUI(StoredGrip(e->CarName));
    OnChangeCar.Invoke();
    OptimizeMemory();
}

void CarSelectionMenu::PlaceModel(const CarClass& e) {
    // One model at a time: the one shown before goes first (the stand removes its own).
    GameObject* placed = nullptr;
    MenuCarStand* stand = Stand.Get();
    // Only a model placed without a stand is destroyed here; with a stand, ShowCar deals with the
    // one before.
    if (GameObject* old = Car.Get(); old && !stand) engine().Destroy(old);
    Car.Reset();
    if (stand) {
        placed = stand->ShowCar(e.CarName);
    } else if (auto tpl = Resources::Of(engine()).LoadTemplate(MenuCarStand::kMenuVehiclesFolder + e.CarName)) {
        GameObject* parent = InstancePosition.Get();
        placed = tpl->Instantiate(engine(), parent);
        if (placed) {
            // Cleared so that the model sits exactly at its parent's position and rotation,
            // whatever offset the template carries.
            placed->transform().SetLocalPosition(Vector3::zero);
            placed->transform().SetLocalRotation(Quaternion::identity);
        }
    }
    Car = placed;
    ++modelsPlaced_;
}

void CarSelectionMenu::ChangeCar(int i) {
    // A step past either end lands on the other end, whatever the size of the step.
    const std::int64_t n = static_cast<std::int64_t>(CarID) + i;
    // With five cars, 1 and a step of -3 gives -2 and lands on 4, while 4 and a step of 1 gives 5
    // and lands on 0. The sum is 64-bit so that a huge step cannot overflow. With no cars the
    // index ends at -1 or 0, and Entry refuses both.
    if (n < 0) {
        CarID = NumberOfCarsAvailable - 1;
    } else if (n >= NumberOfCarsAvailable) {
        CarID = 0;
    } else {
        CarID = static_cast<int>(n);
    }
    UpdateTheCar();
}

void CarSelectionMenu::ChangeCarDirectly(int i) {
    // An index the catalogue does not hold would show nothing; the view stays where it was.
    if (!Entry(i)) return;
    CarID = i;
    UpdateTheCar();
}

// Leaves a car that was only being looked at and goes back to the saved choice. UpdateTheCar
// stores only owned cars, so browsing past others has not changed that name.
void CarSelectionMenu::RestorePlayerVehicle() {
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    const std::string first = NumberOfCarsAvailable > 0 ? gameData->CarList.front().CarName : std::string();
    CarID = GetCarIdFromName(s ? s->GetString(keys::kCarName, first) : first);
    UpdateTheCar();
}

void CarSelectionMenu::PlaySound(int i) {
    if (MainMenuManager* menu = MainMenuManager::Instance) menu->PlayMenuSound(i);
}

void CarSelectionMenu::BuySelectedCar() {
    const CarClass* e = Entry(CarID);
    if (!e) return;
    // Tested before charging so that a lack of coins gets its own message; a charge refused later
    // gives only the sound.
    if (!CanPlayerEffortTheCar()) {
        OpenCloseWarningMessage(true, MenuPhrases::NotEnoughCoins);
        PlaySound(MainMenuManager::kSoundRefused);
    } else {
        const int price = CalculateCarPrice(e->Price);
        MainMenuManager* menu = MainMenuManager::Instance;
        // The car is only marked owned when the charge went through the balance's bounds.
        const bool charged =
            menu ? menu->IncreasePlayerMoney(-price) : CoinWallet::Of(engine()).Add(-price, keys::kStartingPlayerCoins);
        if (charged) {
            if (ISavedStore* s = engine().services().Get<ISavedStore>())
                s->SetInt(keys::CarKey(e->CarName, keys::kUnlockedSuffix), keys::kOwnedValue);
            PlaySound(MainMenuManager::kSoundBought);
            if (ParticleSystem* fx = BuyCarEffect.Get()) fx->Play();
        } else {
            PlaySound(MainMenuManager::kSoundRefused);
        }
    }
    // Runs whatever the outcome. After a purchase it finds the car owned, stores it as the
    // selection and swaps the buy button for the owned panels.
    UpdateTheCar();
    // Ownership is written after the charge, so a tile rebuild set off by the coin change cannot
    // be relied on to show it; this one can.
    OnCarInformationChange.Invoke();
}

// Writes the same key as a purchase but takes no coins. The name is not checked against the
// catalogue.
void CarSelectionMenu::UnlockDirectlyCar(const std::string& carName) {
    if (ISavedStore* s = engine().services().Get<ISavedStore>())
        s->SetInt(keys::CarKey(carName, keys::kUnlockedSuffix), keys::kOwnedValue);
    OnCarInformationChange.Invoke();
}

void CarSelectionMenu::EnableDisableCarSelection(bool b) {
    SetShown(CarSelection, b);
    UpdateTheCar();
}

void CarSelectionMenu::UpdateCoinUI() {
    // Both labels get the same string, so the two views cannot disagree.
    const std::string shown = FormatN0(Balance());
    SetText(PlayerCoinText, shown);
    SetText(PlayerCoinTextInCarPreview, shown);
}

void CarSelectionMenu::ChangeCarGrip() {
    const CarClass* e = Entry(CarID);
    if (!e) return;
    // Flips between the two modes; a stored value that is neither of them becomes grip.
    const int g = StoredGrip(e->CarName) == keys::kGripModeGrip ? keys::kGripModeDrift : keys::kGripModeGrip;
    if (ISavedStore* s = engine().services().Get<ISavedStore>()) s->SetInt(keys::CarKey(e->CarName, keys::kGripSuffix), g);
    // Takes the new value directly, so the icon changes even when there is no store to keep it.
    UpdateCarGripUI(g);
}

void CarSelectionMenu::UpdateCarGripUI(int g) {
    if (Image* img = CarGripImage.Get()) img->sprite = g == keys::kGripModeGrip ? GripIcon : DriftIcon;
    // The tiles show the grip too, so they are rebuilt with the icon.
    InitializeCarPreview();
}

// ---- the list of tiles ----

void CarSelectionMenu::InitializeCarPreview() {
    GameObject* container = CarPreviewIconContainer.Get();
    if (!container || !OriginalCarPreviewUI || !gameData) return;
    // The list is built afresh each time and nothing is carried over from the old tiles, so
    // whatever a tile shows has to be set in the loop below.
    for (auto& child : container->children()) engine().Destroy(child.get());
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    // Without a saved choice the car on view stands in, which may be one the player does not own.
    const std::string selected = s ? s->GetString(keys::kCarName, GetCarName()) : GetCarName();
    // Read once, so the whole list is judged against the same balance.
    const int balance = Balance();
    for (size_t i = 0; i < gameData->CarList.size(); ++i) {
        const CarClass& e = gameData->CarList[i];
        const int ID = static_cast<int>(i);
        GameObject* tile = OriginalCarPreviewUI->Instantiate(engine(), container);
        if (!tile) continue;
        tile->SetName(std::string(CarPreviewSetupper::kTileNamePrefix) + e.CarName);
        tile->SetActive(true);
        tile->transform().SetLocalScale(Vector3::one);
        auto* setup = tile->GetComponent<CarPreviewSetupper>();
        if (!setup) continue;
        const bool owned = isCarUnlockedOrBought(ID);
        const int price = CalculateCarPrice(e.Price);
        setup->SetupPreviewImage(e.CarName);
        setup->SetupBackgroundImage(owned);
        setup->SetupPriceUI(owned, price, balance >= price, PlayerHasEnoughtlevel(ID), e.LevelRequired, true, e.Price,
                            kDiscountLabel, StoredGrip(e.CarName));
        setup->SetCarSelection(this);
        setup->SetCarName(e.CarName);
        setup->SetSelected(owned && e.CarName == selected);
    }
}

// ---- panels ----

void CarSelectionMenu::OpenCloseCarPreviewsMenu(bool b) {
    // The list and the single-car view take turns; opening one closes the other.
    SetShown(CarPreviewMenuUI, b);
    SetShown(CarSelectionMenuUI, !b);
}

void CarSelectionMenu::OpenCloseWarningMessage(bool o, int warningIndex) {
    // Without a Localization on this object the message keeps its earlier text, but the panels
    // still switch.
    if (const auto* words = GetComponent<Localization>()) SetText(WarningMessageText, words->LocalizeString(warningIndex));
    SetShown(WarningMessageUI, o);
    SetShown(CarSelectionMenuUI, !o);
    // The list is closed either way, so dismissing a warning leads to the single-car view even if
    // the list was open before.
    SetShown(CarPreviewMenuUI, false);
}

void CarSelectionMenu::CloseWarningMessage() {
    SetShown(CarSelectionMenuUI, true);
    SetShown(CarPreviewMenuUI, false);
    SetShown(WarningMessageUI, false);
}

// Called after the catalogue loads and after each model swap, when assets of the earlier model may
// have fallen out of use.
void CarSelectionMenu::OptimizeMemory() { Resources::Of(engine()).UnloadUnusedAssets(); }

}  // namespace smk
