#include "hud/MiniMapManager.h"

#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/net/rooms/RoomObjects.h"
#include "hud/MiniMapCameraFOV.h"
#include "hud/MiniMapFollowPlayer.h"
#include "vehicle/CarController.h"

namespace smk {

MiniMapManager* MiniMapManager::Instance = nullptr;

void MiniMapManager::Awake() {
    Instance = this;
    if (NetworkView* v = view.Get()) v->On(kEnableOtherPlayerPointerRpc, [this](const RoomRpc& rpc) { Receive(rpc); });
    for (auto& p : OtherPlayerPointers)
        if (p) p->gameObject().SetActive(false);
}

void MiniMapManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MiniMapManager::SetLocalPlayer(GameObject* t, CarController* c) {
    if (MiniMapCameraPivot) MiniMapCameraPivot->SetTarget(t);
    if (PlayerPointer) {
        PlayerPointer->SetTarget(t);
        PlayerPointer->gameObject().SetActive(true);
    }
    if (MiniMapFOV) MiniMapFOV->SetTarget(c);
}

void MiniMapManager::EnableOtherPlayerPointer(int id) {
    if (view) view->Rpc(kEnableOtherPlayerPointerRpc, RpcTarget::AllBuffered, {RpcValue{static_cast<int32_t>(id)}});
}

void MiniMapManager::Receive(const RoomRpc& rpc) {
    // A call from the room is outside input: one whole number, or nothing happens.
    if (rpc.params.size() != 1 || !std::holds_alternative<int32_t>(rpc.params[0])) {
        engine().log().Info("A car announcement without a car identity was ignored");
        return;
    }
    const int carId = std::get<int32_t>(rpc.params[0]);
    // A player announces only its own car: a word about another player's car is ignored, so no
    // one can pin a marker on a car that is not theirs or use up the pool for it.
    auto* objects = engine().services().Get<RoomObjects>();
    NetworkView* car = objects ? objects->FindView(carId) : nullptr;
    if (car && !car->IsFromOwner(rpc)) {
        engine().log().Info("Ignored an announcement of car " + std::to_string(carId) + " from a player who does not own it");
        return;
    }
    EnableOtherPlayerPointerRPC(carId);
}

GameObject* MiniMapManager::FindCar(int viewId) {
    auto* objects = engine().services().Get<RoomObjects>();
    NetworkView* v = objects ? objects->FindView(viewId) : nullptr;
    return v ? &v->gameObject() : nullptr;
}

void MiniMapManager::EnableOtherPlayerPointerRPC(int t) {
    MiniMapFollowPlayer* free = nullptr;
    for (auto& p : OtherPlayerPointers)
        if (p && !p->gameObject().activeSelf()) {
            free = p.Get();
            break;
        }
    GameObject* car = FindCar(t);
    // A car that is gone again, a full pool or the player's own echoed announcement: nothing.
    if (!free || !car) return;
    if (PlayerPointer && PlayerPointer->Target.Get() == car) return;
    free->gameObject().SetActive(true);
    free->SetTarget(car);
}

void MiniMapManager::RegisterPolicePointer(MiniMapFollowPlayer* pointer) {
    if (!pointer) return;
    pointer->Type = MiniMapFollowPlayer::PointerType::police;
    PolicePointers.emplace_back(pointer);
}

void MiniMapManager::RegisterRacePointer(MiniMapFollowPlayer* pointer) {
    if (!pointer) return;
    // The markers of races that were cleaned up are gone: their slots are dropped here.
    std::erase_if(RacePointers, [](const Ref<MiniMapFollowPlayer>& p) { return !p; });
    pointer->Type = MiniMapFollowPlayer::PointerType::opponent;
    RacePointers.emplace_back(pointer);
}

}  // namespace smk
