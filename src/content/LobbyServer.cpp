/*
 * Works out where the room server is and starts the client's connection to it. A web page joins a
 * server by WebSocket; elsewhere the game starts one inside itself, joins the one already on the
 * port, or leaves the address to the client's own settings. Without a GameSettings service the
 * built-in defaults apply.
 */
#include "content/LobbyServer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "rooms/EmbeddedRoomServer.h"
#include "rooms/RoomClientSetup.h"
#include "settings/GameSettings.h"

namespace smk::LobbyServer {

namespace {
constexpr double kMaxPort = 65535;
#ifdef __EMSCRIPTEN__
constexpr double kPageWebSocketPort = 27416;
#else
constexpr const char* kLoopback = "127.0.0.1";
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
// A page can host nothing and has no UDP: it joins the room server of the machine that serves
// the page (or "roomServer.address"), by WebSocket on "roomServer.websocketPort".
bool Connect(Engine& engine, IRoomClient& client) {
    const GameSettings* settings = engine.services().Get<GameSettings>();
    const double wanted = settings ? settings->GetNumber("roomServer.websocketPort", kPageWebSocketPort) : kPageWebSocketPort;
    RoomConnectSettings to;
    to.address = settings ? settings->GetString("roomServer.address", "") : "";
    if (to.address.empty()) to.address = emscripten_run_script_string("location.hostname");
    // Checked before the cast, as converting a double outside the range of uint16_t is undefined;
    // 0 or 70000 falls back to 27416.
    to.port = static_cast<uint16_t>(wanted >= 1 && wanted <= kMaxPort ? wanted : kPageWebSocketPort);
    to.nickname = client.Nickname();
    return client.Connect(to);
}
#else
bool Connect(Engine& engine, IRoomClient& client) {
    const GameSettings* settings = engine.services().Get<GameSettings>();
    const bool embedded = !settings || settings->GetBool("roomServer.embedded", true);
    if (!embedded) return client.ConnectUsingSettings();
    const double wanted = settings ? settings->GetNumber("roomServer.port", 0) : 0;
    // Here 0 is valid and asks for any free port, so an out-of-range 70000 becomes 0 too.
    const auto port = static_cast<uint16_t>(wanted >= 0 && wanted <= kMaxPort ? wanted : 0);
    RoomConnectSettings to;
    to.address = kLoopback;
    to.nickname = client.Nickname();
    const double ws = settings ? settings->GetNumber("roomServer.websocketPort", -1) : -1;
    const int websocketPort = ws >= 0 && ws <= kMaxPort ? static_cast<int>(ws) : -1;
    if (EmbeddedRoomServer* server = StartLocalRoomServer(engine, port, websocketPort)) {
        // Taken from the server, since a requested port of 0 does not say which one it got.
        to.port = server->port();
    } else if (port != 0) {
        // Another game on this machine already hosts on that port: join it there.
        engine.log().Info("Joining the room server of another game on this machine, port " + std::to_string(port));
        to.port = port;
    } else {
        // With port 0 there is no known number at which to look for another game's server.
        return false;
    }
    return client.Connect(to);
}
#endif

}  // namespace smk::LobbyServer
