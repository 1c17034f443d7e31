#pragma once
// The headless runner's room verbs (see docs/rooms-protocol.md): host a local server, connect,
// join the lobby, create and join rooms, send calls, and read the room back.
//   room-host [PORT]                 room-connect ADDRESS PORT [NICK]   room-connect-local [NICK]
//   room-nickname NICK               room-lobby                         room-disconnect
//   room-create NAME [MAX [hidden]]  room-join NAME                     room-join-or-create NAME [MAX]
//   room-leave                       room-load SCENE
//   room-rpc VIEW METHOD TARGET [ARGS...]   (ARGS like i:1 f:0.5 b:true s:text v:1,2,3 q:0,0,0,1)
//   room-wait-players N              room-wait-rpc METHOD [COUNT]       room-wait-scene SCENE
// Queries: room-connected, room-in-room, room-name, room-players, room-player-names, room-master,
//   room-is-master, room-actor, room-list, room-objects, room-port, room-rpc-count METHOD,
//   room-rpc-last METHOD.
namespace smk {

class Engine;
class ScriptRunner;

void AddRoomVerbs(ScriptRunner& runner, Engine& engine);

}  // namespace smk
