/*
 * Compares the car's height with the limit every frame and asks the scene for a respawn below it.
 */
#include "stunts/OutOfMapRespawn.h"

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

void OutOfMapRespawn::Start() {
    // Overwrites whatever RespawnHeight held before the start.
    RespawnHeight = VehicleSettings::Of(engine()).respawnHeight;
    if (!view) view = GetComponent<NetworkView>();
}

void OutOfMapRespawn::Update() {
    if (transform().position().y >= RespawnHeight) return;
    GameplaySceneManager* scene = GameplaySceneManager::Instance;
    if (!scene) return;
    // Outside multiplayer, or without a network view, the car counts as the local player's.
    if (!scene->IsMultiplayerEnabled || !view || view->IsMine()) scene->LoadAndApplyCarPosition();
}

}  // namespace smk
