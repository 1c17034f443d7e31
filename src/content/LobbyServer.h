#pragma once
// Where the lobby finds its room server, from the settings file:
//   { "roomServer": { "embedded": true, "port": 27415 } }          a game on this machine hosts
//   { "roomServer": { "embedded": false, "address": "rooms.example.org", "port": 27415 } }
// With "embedded" (the shipped default, and the default without settings) the first game on this
// machine starts a room server inside itself on that port (0: any free port, for one process
// only) and every other game of the machine joins it there. Otherwise the lobby connects to the
// address and port given, where `smokeline-rooms` runs. "websocketPort" (embedded only; absent:
// none) lets browser players on this machine join the hosted rooms by WebSocket on that TCP port.
// A page hosts nothing: it joins the server of the machine it was served from (or "address") by
// WebSocket on "websocketPort" (default 27416), e.g. `smokeline-rooms --websocket-port 27416`.
namespace smk {

class Engine;
class IRoomClient;

namespace LobbyServer {

// Starts connecting `client` the way the settings say; false when it cannot even start.
bool Connect(Engine& engine, IRoomClient& client);

}  // namespace LobbyServer
}  // namespace smk
