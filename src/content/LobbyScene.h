#pragma once
// The lobby scene (build index 4): the room browser over a dark backdrop, with its panels (the
// room list, creating a room, joining one by name), the connecting panel, the notice for what went
// wrong, the status line and the fade. Its LobbyManager reaches the room server the settings
// name (see LobbyServer.h) and loads the online map for the room.
namespace smk {
class Engine;
// One row of the room list, made fresh for each listed room.
inline constexpr const char* kRoomRowTemplate = "Lobby/RoomRow";
void BuildLobbyScene(Engine& engine);
}  // namespace smk
