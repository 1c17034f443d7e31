// The driving scene's fades, scene changes, car icons and room calls.
#include "appearance/CarPreviewSetupperInGame.h"
#include "appearance/VehicleDirtManager.h"
#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/net/rooms/RoomObjects.h"
#include "multiplayer/PlayerNickname.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/CarNetworkSync.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace keys = SavedStateKeys;

namespace {
// The rates are alpha per second: 0.5 clears the picture in 2 s, 0.8 blackens it in 1.25 s, and a
// respawn takes 0.5 s each way, besides the holds.
constexpr float kFadeInRate = 0.5f;
constexpr float kFadeOutRate = 0.8f;
constexpr float kRespawnRate = 2.f;
constexpr double kFadeInHold = 0.5;
constexpr double kRespawnHold = 0.3;
}  // namespace

// Sound follows the picture: at alpha 0.25 the volume is 0.75. It is set before the check, so a
// scene without a Fade image still fades its sound.
void GameplaySceneManager::SetFade(float alpha) {
    fadeAlpha_ = alpha;
    AudioListener::SetVolume(engine(), 1.f - alpha);
    if (!Fade) return;
    Fade->color = Color(0, 0, 0, alpha);
}

Routine GameplaySceneManager::FadeIn() {
    if (Fade) Fade->gameObject().SetActive(true);
    SetFade(1.f);
    co_await WaitForSeconds(kFadeInHold);
    float a = 1.f;
    // The last step can carry a below zero. The loop ends before that value is used, and the call
    // after it sets exactly 0.
    while (a > 0.f) {
        SetFade(a);
        co_await WaitForFrame();
        a -= kFadeInRate * engine().time().deltaTime();
    }
    SetFade(0.f);
    if (Fade) Fade->gameObject().SetActive(false);
}

// The fade object is left active and black at the end, so the picture stays covered while the next
// scene loads.
Routine GameplaySceneManager::FadeOutThen(bool restart) {
    if (Fade) Fade->gameObject().SetActive(true);
    float a = 0.f;
    while (a < 1.f) {
        SetFade(a);
        co_await WaitForFrame();
        a += kFadeOutRate * engine().time().deltaTime();
    }
    SetFade(1.f);
    if (restart) {
        engine().scenes().LoadScene(engine().scenes().activeSceneIndex());
    } else {
        engine().scenes().LoadSceneAsync(kMenuScene);
    }
}

// allowSpawn is off for the whole run, which makes LoadAndApplyCarPosition ignore further
// requests. The car is moved only once the picture is fully black, so the jump is not seen.
Routine GameplaySceneManager::RespawnFade() {
    allowSpawn = false;
    if (Fade) Fade->gameObject().SetActive(true);
    float a = 0.f;
    while (a < 1.f) {
        SetFade(a);
        co_await WaitForFrame();
        a += kRespawnRate * engine().time().deltaTime();
    }
    SetFade(1.f);
    Vector3 p;
    Quaternion r;
    PickSpawnPoint(p, r);
    // Asked for only now, since the car may have gone during the fade. The events below are raised
    // even without one.
    if (CarController* car = PlayerCar()) {
        // Still, wheels stopped and in first gear: nothing of the old drive goes with it.
        car->Halt();
        car->transform().SetPositionAndRotation(p + Vector3::up * kSpawnLift, r);
    }
    OnPlayerCarRespawn.Invoke();
    OnStuntChainBreak.Invoke();
    co_await WaitForSeconds(kRespawnHold);
    a = 1.f;
    while (a > 0.f) {
        SetFade(a);
        co_await WaitForFrame();
        a -= kRespawnRate * engine().time().deltaTime();
    }
    SetFade(0.f);
    if (Fade) Fade->gameObject().SetActive(false);
    allowSpawn = true;
}

// Stops every routine of this component, not the fades alone, so a caller must start its own fade
// after this call, not before. A respawn cut off here leaves allowSpawn false, which keeps another
// one from starting over the fade that leaves the scene.
void GameplaySceneManager::StopFades() {
    StopAllRoutines();
    if (Fade) {
        Fade->color = Color(0, 0, 0, 1);
        Fade->gameObject().SetActive(false);
    }
}

void GameplaySceneManager::LoadAndApplyCarPosition() {
    if (!allowSpawn) return;
    // Before the first spawn there is no car to move, and the fade would hold off that spawn.
    if (!PlayerCar()) return;
    // A fall right after the scene opened: the respawn takes the picture over from the fade-in.
    StopRoutine(fadeIn_);
    StartRoutine(RespawnFade());
}

void GameplaySceneManager::RestartScene() {
    StopFades();
    StartRoutine(FadeOutThen(true));
}

void GameplaySceneManager::StartReturnToMenu() {
    StopFades();
    StartRoutine(FadeOutThen(false));
}

void GameplaySceneManager::Quit() { engine().Quit(); }

void GameplaySceneManager::StoreLastScene() {
    if (IsMultiplayerEnabled) return;  // an online drive is never resumed at boot
    if (ISavedStore* store = engine().services().Get<ISavedStore>())
        store->SetString(keys::kLastSceneOpened, engine().scenes().activeSceneName());
}

void GameplaySceneManager::EscapeGame() {
    IRoomClient* rooms = engine().services().Get<IRoomClient>();
    if (IsMultiplayerEnabled && rooms) rooms->Disconnect();
    StoreLastScene();
    Quit();
}

void GameplaySceneManager::ExitToMenu() {
    // Only this way out of a drive keeps the dirt the player's car gathered in it.
    if (CarController* car = PlayerCar())
        if (auto* dirt = car->GetComponent<VehicleDirtManager>()) dirt->SaveDirtIntensity();
    IRoomClient* rooms = engine().services().Get<IRoomClient>();
    if (IsMultiplayerEnabled && rooms) rooms->Disconnect();
    StartReturnToMenu();
}

void GameplaySceneManager::Update() {
    // The keyboard's and the controller's respawn and back buttons, as the dashboard's buttons.
    const Input& input = engine().input();
    // Respawn is handled first so that back wins when both go down in one frame: ExitToMenu stops
    // the respawn just started.
    if (input.GetButtonDown(vehicle_input::kRespawn)) LoadAndApplyCarPosition();
    if (input.GetButtonDown(vehicle_input::kBack)) ExitToMenu();
}

// Empties the container before filling it, so a repeated call does not double the icons. Without a
// container, a template icon or the game data, the icons stay as they are.
void GameplaySceneManager::InitializeCarPreview() {
    GameObject* container = CarPreviewIconContainer.Get();
    if (!container || !OriginalCarPreviewUI || !gameData) return;
    for (auto& child : container->children()) engine().Destroy(child.get());
    ISavedStore* store = engine().services().Get<ISavedStore>();
    for (const CarClass& car : gameData->CarList) {
        if (!isCarUnlockedOrBought(GetCarIdFromName(car.CarName))) continue;
        GameObject* icon = OriginalCarPreviewUI->Instantiate(engine(), container);
        if (!icon) continue;
        icon->SetName("CarIcon_" + car.CarName);
        icon->SetActive(true);
        icon->transform().SetLocalScale(Vector3::one);
        if (auto* tile = icon->GetComponent<CarPreviewSetupperInGame>()) {
            tile->SetupPreviewImage(car.CarName);
            // The number handed to the tile is the car's saved grip; without a store it is the
            // same default that an unsaved car gets.
            tile->SetupPriceUI(store ? store->GetInt(keys::CarKey(car.CarName, keys::kGripSuffix), keys::kGripDefault)
                                     : keys::kGripDefault);
            tile->SetCarName(car.CarName);
        }
    }
}

// Works in two ways at once: the other players' games are told the name, so that the one it
// belongs to leaves by itself, and if this player is the master, the room client is also asked to
// remove them. Nicknames are not checked for being unique, so every other player with this name is
// kicked.
void GameplaySceneManager::KickPlayer(const std::string& name) {
    if (view) view->Rpc(kKickPlayerRpc, RpcTarget::Others, {RpcValue{name}});
    IRoomClient* rooms = engine().services().Get<IRoomClient>();
    if (!rooms || !rooms->IsMasterClient()) return;
    for (const RoomPlayer& p : rooms->Players())
        if (!p.isLocal && p.nickname == name) KickPlayerActor(p.actorNumber);
}

bool GameplaySceneManager::KickPlayerActor(int actorNumber, bool ban) {
    IRoomClient* rooms = engine().services().Get<IRoomClient>();
    return rooms && rooms->KickPlayer(actorNumber, ban);
}

// The call reaches players it is not meant for, so each game compares the name with its own
// nickname. get_if gives null when the parameter is not a string, and such a call is dropped.
void GameplaySceneManager::ReceiveKick(const RoomRpc& rpc) {
    IRoomClient* rooms = engine().services().Get<IRoomClient>();
    if (!rooms || !rooms->IsFromMaster(rpc) || rpc.params.empty()) return;
    const auto* name = std::get_if<std::string>(&rpc.params[0]);
    if (!name || *name != rooms->Nickname()) return;
    engine().log().Info("Kicked from the room by its master");
    LeaveAfterKick();
}

void GameplaySceneManager::LeaveAfterKick() {
    IRoomClient* rooms = engine().services().Get<IRoomClient>();
    if (IsMultiplayerEnabled && rooms) rooms->Disconnect();
    StartReturnToMenu();
}

// The call is taken by value because the coroutine still reads it after its waits, when the
// caller's own object may be gone. The car is looked up after the delay, so one removed meanwhile
// is simply not found.
Routine GameplaySceneManager::AssignPlayerName(RoomRpc rpc) {
    co_await WaitForSeconds(kNameTagDelay);
    if (rpc.params.size() < 2) co_return;
    const auto* carId = std::get_if<int32_t>(&rpc.params[0]);
    const auto* playerName = std::get_if<std::string>(&rpc.params[1]);
    auto* objects = engine().services().Get<RoomObjects>();
    if (!carId || !playerName || !objects) co_return;
    NetworkView* carView = objects->FindView(*carId);
    if (!carView) co_return;  // that car is gone (a respawn or a swap since)
    // A player names only its own car: another player's word for it is ignored.
    if (!carView->IsFromOwner(rpc)) {
        engine().log().Info("Ignored a name tag for car " + std::to_string(*carId) + " from a player who does not own it");
        co_return;
    }
    // The car can be destroyed while this waits for the end of the frame. The Ref is tested
    // afterwards, where the plain pointer could dangle.
    Ref<NetworkView> keep(carView);
    co_await WaitForEndOfFrame();
    if (!keep) co_return;
    auto* sync = keep->gameObject().GetComponentInChildren<CarNetworkSync>(true);
    if (!sync || !sync->playerNickname) co_return;
    auto* tag = sync->playerNickname->GetComponent<PlayerNickname>();
    if (!tag) co_return;
    // Missing or mistyped numbers (an older game) fall back to an untinted tag at level 0.
    auto number = [&rpc](size_t i) {
        // Parameters 2 to 5 are optional: a call with four parameters gives its own values for 2
        // and 3, and 0 for 4 and 5.
        const auto* v = i < rpc.params.size() ? std::get_if<int32_t>(&rpc.params[i]) : nullptr;
        return v ? static_cast<int>(*v) : 0;
    };
    tag->SetupPlayerNickname(*playerName, number(2), number(3), number(4), number(5));
}

}  // namespace smk
