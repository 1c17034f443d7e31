#pragma once
// Gives an engine its room service: a room client behind IRoomClient, the RoomObjects system that
// pumps it each frame and builds networked objects from their templates ("Cars/" + name), and,
// for local play, the embedded server on loopback.
#include <memory>

#include "engine/net/rooms/RoomObjects.h"
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

class Engine;
class EmbeddedRoomServer;

// Installs a client that connects with `settings` (the settings file's address and port).
std::shared_ptr<RoomObjects> InstallRoomClient(Engine& engine, const RoomConnectSettings& settings);
// Builds a networked object from the resource template of its name, at its pose.
GameObject* SpawnFromTemplate(Engine& engine, const NetworkObjectInfo& info);
// Starts a room server inside this process (127.0.0.1, `port`, 0 for a free one), kept as a
// service of the engine; null (and a log line) when it cannot listen. With `websocketPort` >= 0
// it also takes browsers there (0: a free port).
EmbeddedRoomServer* StartLocalRoomServer(Engine& engine, uint16_t port = 0, int websocketPort = -1);

}  // namespace smk
