#pragma once
namespace smk {
class Engine;
// The boot scene (build index 0) and the lobby placeholder (build index 4).
void RegisterBootAndLobbyScenes(Engine& engine);
}  // namespace smk
