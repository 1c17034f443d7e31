#pragma once
// The driving scenes: the single-player open map (build index 2) and the same map for a room.
// Both are run by a GameplaySceneManager, which tells them apart by the saved online flag.
namespace smk {

class Engine;

namespace scenes {
constexpr const char* kBoot = "Boot";
constexpr int kBootIndex = 0;
constexpr const char* kFreeRoam = "FreeRoam";
constexpr int kFreeRoamIndex = 2;
constexpr const char* kLobby = "Lobby";
constexpr int kLobbyIndex = 4;
constexpr const char* kFreeRoamOnline = "FreeRoamOnline";
constexpr int kFreeRoamOnlineIndex = 5;
constexpr const char* kOpenMap = "open_map";
}  // namespace scenes

void BuildDrivingScene(Engine& engine);
void RegisterDrivingScenes(Engine& engine);

}  // namespace smk
