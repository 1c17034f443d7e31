/*
 * Puts the player's car into a driving scene and points the camera and minimap at it. Start
 * decides whether the drive is online, reads the car's name and schedules the first spawn; Spawn
 * then chooses a pose and hands it to the single-player or the room path. The current car is
 * looked up in the VehicleRegistry whenever it is needed, and allowSpawn is cleared while a spawn
 * runs. Handlers set up in Awake deal with player names, kicks and quitting. The remaining methods
 * are small switches for grip, controls and sounds.
 */
#include "core/GameplaySceneManager.h"

#include "core/SavedStateKeys.h"
#include "core/SetupBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/net/rooms/RoomObjects.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "hud/MiniMapManager.h"
#include "menu/GameData.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

namespace keys = SavedStateKeys;

GameplaySceneManager* GameplaySceneManager::Instance = nullptr;

namespace {
// Either service can be absent, so callers test the returned pointer before they use it.
ISavedStore* Store(Engine& e) { return e.services().Get<ISavedStore>(); }
IRoomClient* Rooms(Engine& e) { return e.services().Get<IRoomClient>(); }
}  // namespace

void GameplaySceneManager::Awake() {
    Instance = this;
    SetFade(1.f);  // the scene opens black and fades in
    quitSub_ = engine().applicationQuitting.Subscribe([this] { StoreLastScene(); });
    if (NetworkView* v = view.Get()) {
        // The handler only gets a reference to the call, while AssignPlayerName takes its own
        // copy, so the routine can go on using it after the handler has returned.
        v->On(kAssignPlayerNameRpc, [this](const RoomRpc& rpc) { StartRoutine(AssignPlayerName(rpc)); });
        v->On(kKickPlayerRpc, [this](const RoomRpc& rpc) { ReceiveKick(rpc); });
    }
    if (IRoomClient* rooms = Rooms(engine()))
        kickedSub_ = rooms->kickedFromRoom.Subscribe([this](bool) {
            engine().log().Info("Kicked from the room by its master");
            LeaveAfterKick();
        });
    Publish();
}

void GameplaySceneManager::OnDestroy() {
    engine().applicationQuitting.Unsubscribe(quitSub_);
    if (IRoomClient* rooms = Rooms(engine())) rooms->kickedFromRoom.Unsubscribe(kickedSub_);
    // Cleared only if it still points here: a newer manager may have run its Awake before this one
    // is destroyed, and its registration must survive.
    if (Instance == this) Instance = nullptr;
}

void GameplaySceneManager::OnDisable() { StopFades(); }

// Settles the mode first, because Spawn branches on IsMultiplayerEnabled. Without a store the
// drive counts as single-player. An online drive without a connected room fades out and returns
// early, so no controls are loaded and no car is scheduled.
void GameplaySceneManager::Start() {
    ISavedStore* store = Store(engine());
    IsMultiplayerEnabled = store && store->GetBool(keys::kInternetConnectionActive, keys::kInternetConnectionActiveDefault);
    IRoomClient* rooms = Rooms(engine());
    if (IsMultiplayerEnabled && !(rooms && rooms->IsConnected())) {
        engine().log().Info("Online drive without a room connection: back to the menu");
        StartRoutine(FadeOutThen(false));
        return;
    }
    fadeIn_ = StartRoutine(FadeIn());
    LoadMobileController();
    // The first car of the list is the default name when nothing is stored; with no list the name
    // stays empty. The name must be set before a spawn, since the template path is built from it.
    const std::string first = gameData && !gameData->CarList.empty() ? gameData->CarList.front().CarName : "";
    PlayerVehicleName = store ? store->GetString(keys::kCarName, first) : first;
    if (!PlayerCar() && allowSpawn) StartRoutine(FirstSpawn());
    InitializeCarPreview();
}

Routine GameplaySceneManager::FirstSpawn() {
    co_await WaitForSeconds(kFirstSpawnDelay);
    // Both conditions are tested again after the wait, because another caller may have spawned a
    // car in the meantime and a second spawn would replace it.
    if (allowSpawn && !PlayerCar()) Spawn(false, false);
}

// Asks the registry every time, so the manager holds no pointer of its own to a car that a respawn
// destroys.
CarController* GameplaySceneManager::PlayerCar() const { return VehicleRegistry::Of(engine()).playerVehicle(); }

// Fills in position and rotation in either case; the result only tells whether a real spawn point
// was used.
bool GameplaySceneManager::PickSpawnPoint(Vector3& position, Quaternion& rotation) {
    std::vector<GameObject*> points;
    // Empty references are dropped before the draw, so a list of four with one empty entry draws
    // among the other three.
    for (auto& p : DefaultSpawnPoint)
        if (p) points.push_back(p.Get());
    if (points.empty()) {
        // A scene without spawn points uses the manager's own place, so a car still appears.
        engine().log().Warning("The driving scene has no spawn points; using the manager's position");
        position = transform().position();
        rotation = transform().rotation();
        return false;
    }
    GameObject* sp = points[static_cast<size_t>(engine().random().Range(0, static_cast<int>(points.size())))];
    position = sp->transform().position();
    rotation = sp->transform().rotation();
    return true;
}

// Replaces the player's car, either where it stands or at a random spawn point. Asking for the
// same place without having a car falls back to a spawn point.
void GameplaySceneManager::Spawn(bool spawnInPosition, bool closeSmartphone) {
    // Listeners to the events raised below still see spawning blocked; the last line opens it
    // again.
    allowSpawn = false;
    Vector3 p;
    Quaternion r;
    CarController* current = PlayerCar();
    // The old car's pose has to be copied here, because both spawn paths destroy that car before
    // they create the new one. Only this branch breaks the stunt chain.
    if (spawnInPosition && current) {
        p = current->transform().position();
        r = current->transform().rotation();
        OnStuntChainBreak.Invoke();
    } else {
        PickSpawnPoint(p, r);
        p = p + Vector3::up * kSpawnLift;
    }
    // Dropping x and z removes pitch and roll, so an overturned car comes back upright.
    // Normalizing restores unit length: (0.1, 0.7, 0.1, 0.7) becomes about (0, 0.707, 0, 0.707), a
    // heading of 90 degrees.
    r = Quaternion::Normalize(Quaternion(0.f, r.y, 0.f, r.w));  // only the heading is kept
    if (IsMultiplayerEnabled) {
        SpawnOnline(p, r);
    } else {
        SpawnSinglePlayer(p, r);
    }
    // The car's livery loader puts the paint on, then its reflection and stored dirt.
    OnPlayerCarSpawn.Invoke();
    if (closeSmartphone) OnCloseSmartphone.Invoke();
    allowSpawn = true;
}

// Loads the template for PlayerVehicleName. On the fallback it also rewrites that name, so later
// code that builds a path from it uses the default car too. Returns null when there is no list to
// fall back on.
std::shared_ptr<Template> GameplaySceneManager::CarTemplate() {
    Resources& res = Resources::Of(engine());
    if (auto t = res.LoadTemplate("Cars/" + PlayerVehicleName)) return t;
    // A stored name that no car carries any more (an older catalogue) drives the default car.
    if (gameData && !gameData->CarList.empty()) {
        engine().log().Warning("No car template Cars/" + PlayerVehicleName + "; driving " + gameData->CarList[0].CarName);
        PlayerVehicleName = gameData->CarList[0].CarName;
        return res.LoadTemplate("Cars/" + PlayerVehicleName);
    }
    return nullptr;
}

void GameplaySceneManager::SpawnSinglePlayer(const Vector3& p, const Quaternion& r) {
    VehicleRegistry& registry = VehicleRegistry::Of(engine());
    // Spawn has already read the old car's pose, so the car can go before its successor exists.
    if (CarController* old = registry.playerVehicle()) registry.DestroyVehicle(old);
    auto tpl = CarTemplate();
    if (!tpl) {
        engine().log().Error("No car template to spawn");
        return;
    }
    CarController* car = registry.SpawnPlayerVehicle(*tpl, p, r);
    if (car && playerCamera) playerCamera->SetTarget(car);
    if (car && minimapManager) minimapManager->SetLocalPlayer(&car->gameObject(), car);
}

// The room creates and destroys the car here, so the registry has to be told about it afterwards,
// whereas the single-player path lets the registry do both.
void GameplaySceneManager::SpawnOnline(const Vector3& p, const Quaternion& r) {
    auto* objects = engine().services().Get<RoomObjects>();
    if (!objects) return;
    VehicleRegistry& registry = VehicleRegistry::Of(engine());
    if (CarController* old = registry.playerVehicle()) objects->Destroy(&old->gameObject());
    // Called only for its effect on PlayerVehicleName: the room is given a path instead of a
    // template, so the name must be corrected before the next line.
    if (!Resources::Of(engine()).LoadTemplate("Cars/" + PlayerVehicleName)) CarTemplate();
    // This lift comes on top of the one Spawn adds at a spawn point: a point at height 0 gives 2
    // here, while a swap in place at height 0 gives 1.
    GameObject* obj = objects->Instantiate("Cars/" + PlayerVehicleName, p + Vector3::up * kSpawnLift, r, 0);
    CarController* car = obj ? obj->GetComponentInChildren<CarController>(true) : nullptr;
    if (!car) {
        engine().log().Error("The room made no car from Cars/" + PlayerVehicleName);
        return;
    }
    registry.RegisterPlayerVehicle(car, true, true);
    if (playerCamera) playerCamera->SetTarget(car);
    NetworkView* carView = obj->GetComponent<NetworkView>();
    if (minimapManager) {
        if (carView) minimapManager->EnableOtherPlayerPointer(carView->viewId);
        minimapManager->SetLocalPlayer(obj, car);
    }
    ISavedStore* store = Store(engine());
    if (view && carView && store) {
        // The car's view id comes first and tells the receivers which car the name, badge,
        // background, level and platform belong to.
        view->Rpc(kAssignPlayerNameRpc, RpcTarget::OthersBuffered,
                  {RpcValue{static_cast<int32_t>(carView->viewId)}, RpcValue{store->GetString(keys::kPlayerName)},
                   RpcValue{static_cast<int32_t>(kTopBadge)},
                   RpcValue{static_cast<int32_t>(store->GetInt(keys::kPlayerBackground, keys::kPlayerBackgroundDefault))},
                   RpcValue{static_cast<int32_t>(store->GetInt(keys::kPlayerLevel, keys::kPlayerLevelDefaultInRoom))},
                   RpcValue{static_cast<int32_t>(kPlatform)}});
    }
}

void GameplaySceneManager::RepairCars() {
    // Each car's damage and dirt listen to its controller's repair: life, top speed, smoke and a
    // clean car with 0 stored all come back with it.
    for (CarController* car : VehicleRegistry::Of(engine()).Vehicles()) car->Repair();
}

void GameplaySceneManager::SwitchGrip() {
    // Index 1 becomes 2 and any other value becomes 1, so the starting value 2 switches to 1
    // first.
    carGripIndex = carGripIndex == 1 ? 2 : 1;
    UpdateGripIcon();
    if (CarController* car = PlayerCar())
        if (auto* setup = car->gameObject().GetComponentInChildren<SetupBehaviour>(true))
            setup->OverrideBehaviourIndex(carGripIndex);
}

// Records and shows the grip without touching the car; SwitchGrip is the one that also overrides
// the car's setup.
void GameplaySceneManager::SetGripIndex(int index) {
    carGripIndex = index;
    UpdateGripIcon();
}

void GameplaySceneManager::UpdateGripIcon() {
    if (!gripIcon) return;
    // The icons are stored in reverse: index 2 shows entry 0, any other index entry 1.
    gripIcon->sprite = carGripIndex == 2 ? gripIcons[0] : gripIcons[1];
}

// Returns 0 for an unknown name or a missing list, which callers cannot tell apart from the first
// car.
int GameplaySceneManager::GetCarIdFromName(const std::string& carName) const {
    if (!gameData) return 0;
    for (size_t i = 0; i < gameData->CarList.size(); ++i)
        if (gameData->CarList[i].CarName == carName) return static_cast<int>(i);
    return 0;
}

bool GameplaySceneManager::isCarUnlockedOrBought(int carIndex) const {
    if (!gameData || carIndex < 0 || carIndex >= static_cast<int>(gameData->CarList.size())) return false;
    const CarClass& car = gameData->CarList[static_cast<size_t>(carIndex)];
    ISavedStore* store = Store(engine());
    // Without a store, only cars unlocked in the catalogue count.
    return car.Unlocked || (store && keys::IsCarOwned(*store, car.CarName, false));
}

void GameplaySceneManager::SetMobileController(int mode) {
    if (mode >= 0 && mode <= 3) VehicleSettings::Of(engine()).SetMobileController(mode);
    if (ISavedStore* store = Store(engine())) store->SetInt(keys::kMobileInput, mode);
}

void GameplaySceneManager::LoadMobileController() {
    ISavedStore* store = Store(engine());
    // Goes through the setter, so the value read, or the default on a first run, is also written
    // back to the store.
    SetMobileController(store ? store->GetInt(keys::kMobileInput, keys::kMobileInputDefault) : keys::kMobileInputDefault);
}

void GameplaySceneManager::InitBehavior() { VehicleSettings::Of(engine()).SetBehavior(selectedBehaviorIndex); }

void GameplaySceneManager::PlayTrafficSoundEffectHupe() {
    if (!trafficEffectSource || trafficEffectSource->isPlaying() || trafficEffectClips.empty()) return;
    // Only a draw of 1 goes on to play, so some requests stay silent on purpose. A horn already
    // sounding is never cut off.
    if (engine().random().Range(0, 2) != 1) return;
    auto clip = trafficEffectClips[static_cast<size_t>(engine().random().Range(0, static_cast<int>(trafficEffectClips.size())))];
    trafficEffectSource->SetClip(clip);
    trafficEffectSource->Play();
}

void GameplaySceneManager::PlaySpeedTrapSoundEffect() {
    if (!speedTrapSource || speedTrapSource->isPlaying()) return;
    speedTrapSource->SetClip(speedTrapClip);
    speedTrapSource->Play();
}

void GameplaySceneManager::ManagePoliceChaseEffects(bool chased) {
    if (policeMiniMapEffect) policeMiniMapEffect->SetActive(chased);
}

void GameplaySceneManager::Publish() {
    // Each lambda reads its value when asked, so the inspector shows the current state instead of
    // the state at Awake.
    auto& in = engine().inspector();
    in.Publish("drive.online", this, [this] { return InspectValue{IsMultiplayerEnabled}; });
    in.Publish("drive.allowSpawn", this, [this] { return InspectValue{allowSpawn}; });
    in.Publish("drive.fade", this, [this] { return InspectValue{static_cast<double>(fadeAlpha_)}; });
    in.Publish("drive.carName", this, [this] { return InspectValue{PlayerVehicleName}; });
    in.Publish("drive.hasCar", this, [this] { return InspectValue{PlayerCar() != nullptr}; });
    in.Publish("drive.grip", this, [this] { return InspectValue{static_cast<long long>(carGripIndex)}; });
}

}  // namespace smk
