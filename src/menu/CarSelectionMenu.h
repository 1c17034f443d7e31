#pragma once
// The menu's car shop: one car of the catalogue on the stand at a time, stepped through with
// wrap-around or picked from a list of tiles; whether it is owned, above the player's level or too
// dear; buying it at a fifth of its list price; its grip or drift handling; and the last owned car
// looked at becoming the car the next drive spawns. The menu camera's field of view follows the
// car shown. Prices, levels and the coins come from the catalogue, the menu manager and the coin
// wallet; nothing here keeps a balance of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "menu/CatalogueEntries.h"

namespace smk {

class Camera;
class GameData;
class GameObject;
class Image;
class MenuCarStand;
class ParticleSystem;
class Template;
class Text;
class Texture;

class CarSelectionMenu : public Component {
public:
    using CarClass = smk::CarClass;

    static constexpr const char* kDiscountLabel = "-80%";
    static constexpr float kPriceCut = 0.8f;
    static constexpr float kFovEaseRate = 2.0f;
    static constexpr const char* kShownModelPrefix = "Car";

    // ---- state ----
    int CarID = 0;
    int NumberOfCarsAvailable = 0;

    // ---- scene values ----
    Ref<GameObject> InstancePosition;
    // The stand that places the menu model (with its stand-in while a car has no model yet).
    Ref<MenuCarStand> Stand;
    Ref<GameObject> CarSelection;
    std::shared_ptr<GameData> gameData;
    Ref<GameObject> BuyCarButton;
    Ref<Text> BuyCarPrice;
    Ref<GameObject> CarDiscountPanel;
    Ref<Text> CarOriginalPrice, CarDiscount;
    Ref<Image> BuyCarButtonIcon;
    Ref<Text> PlayerCoinText, PlayerCoinTextInCarPreview;
    Ref<GameObject> NotEnoughtLevelPanel;
    Ref<Text> NotEnoughtLevelText;
    Ref<GameObject> LowPanels;
    Ref<Image> CarGripImage;
    std::shared_ptr<Texture> GripIcon, DriftIcon;
    Ref<GameObject> CarSelectionMenuUI, CarPreviewMenuUI;
    Ref<GameObject> WarningMessageUI;
    Ref<Text> WarningMessageText;
    Ref<Camera> MenuCamera;
    Ref<ParticleSystem> BuyCarEffect;
    std::shared_ptr<Template> OriginalCarPreviewUI;
    Ref<GameObject> CarPreviewIconContainer;
    // A label naming the shown car (the stand's sign).
    Ref<Text> CarNameText;
    std::string lastCarID;
    Ref<GameObject> Car;

    // ---- events ----
    Event<> OnChangeCar;
    Event<> OnCarInformationChange;

    // ---- lookups ----
    // The FIRST entry named exactly `carName`; 0 when none is.
    int GetCarIdFromName(const std::string& carName) const;
    bool isCarUnlockedOrBought(int ID) const;
    bool PlayerHasEnoughtlevel() const { return PlayerHasEnoughtlevel(CarID); }
    bool PlayerHasEnoughtlevel(int ID) const;
    // A fifth of the list price in single precision (p - 0.8 p), rounded half to even.
    static int CalculateCarPrice(int carPrice);
    bool CanPlayerEffortTheCar() const { return CanPlayerEffortTheCar(CarID); }
    bool CanPlayerEffortTheCar(int ID) const;

    // ---- the single-car view ----
    void UpdateTheCar();
    void ChangeCar(int i);
    void ChangeCarDirectly(int i);
    void RestorePlayerVehicle();
    void BuySelectedCar();
    void UnlockDirectlyCar(const std::string& carName);
    void EnableDisableCarSelection(bool b);
    void UpdateCoinUI();
    void ChangeCarGrip();
    void UpdateCarGripUI(int g);

    // ---- the list of tiles and the panels ----
    void InitializeCarPreview();
    void OpenCloseCarPreviewsMenu(bool b);
    void OpenCloseWarningMessage(bool o, int warningIndex);
    void CloseWarningMessage();
    void OptimizeMemory();

    GameObject* GetSelectedCar() const { return Car.Get(); }
    std::string GetCarName() const;
    CarBodyColor getActualStockCarColor() const;

    // How many models were placed and how many tiles the list holds (tests and the runner read them).
    int modelsPlaced() const { return modelsPlaced_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    const CarClass* Entry(int ID) const;
    int Balance() const;
    int PlayerLevel() const;
    int StoredGrip(const std::string& carName) const;
    void ShowPurchase(const CarClass& e, bool owned, bool enough);
    void PlaceModel(const CarClass& e);
    void PlaySound(int i);
    void Publish();

    int coinSub_ = 0;
    int modelsPlaced_ = 0;
};

}  // namespace smk
