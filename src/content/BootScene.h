#pragma once
namespace smk {
class Engine;
// The boot scene (build index 0) and the lobby (build index 4, LobbyScene.h).
void RegisterBootAndLobbyScenes(Engine& engine);
}  // namespace smk
