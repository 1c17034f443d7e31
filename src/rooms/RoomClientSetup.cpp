/*
 * Connects the room code to an engine. InstallRoomClient creates the client and gives RoomObjects
 * both it and SpawnFromTemplate, which is then the way networked objects get built.
 * StartLocalRoomServer registers the embedded server as an engine service, which also makes it the
 * check for one that already exists.
 */
#include "rooms/RoomClientSetup.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "rooms/EmbeddedRoomServer.h"
#include "rooms/client/EnetRoomClient.h"

namespace smk {

GameObject* SpawnFromTemplate(Engine& engine, const NetworkObjectInfo& info) {
    auto tmpl = Resources::Of(engine).LoadTemplate(info.templateName);
    // Yields null when the template does not load, so a caller must expect no object.
    return tmpl ? tmpl->Instantiate(engine, info.position, info.rotation) : nullptr;
}

std::shared_ptr<RoomObjects> InstallRoomClient(Engine& engine, const RoomConnectSettings& settings) {
    auto client = std::make_shared<EnetRoomClient>(settings, &engine.log());
    return RoomObjects::Install(engine, std::move(client), SpawnFromTemplate);
}

EmbeddedRoomServer* StartLocalRoomServer(Engine& engine, uint16_t port, int websocketPort) {
    // An existing server is returned as it is, and the ports asked for are ignored.
    if (auto* running = engine.services().Get<EmbeddedRoomServer>()) return running;
    RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig();
    config.port = port;
    config.websocketPort = websocketPort;
    auto server = std::make_shared<EmbeddedRoomServer>(config);
    std::string error;
    // On failure the server is dropped unregistered, so a later call can try again.
    if (!server->Start(&error)) {
        engine.log().Warning("Local room server: " + error);
        return nullptr;
    }
    engine.log().Info("Local room server on 127.0.0.1:" + std::to_string(server->port()));
    if (server->websocketPort() != 0)
        engine.log().Info("Local room server takes browsers on ws://127.0.0.1:" + std::to_string(server->websocketPort()));
    // The engine's share of ownership keeps the returned raw pointer valid after the local one is
    // gone.
    engine.services().Set<EmbeddedRoomServer>(server);
    return server.get();
}

}  // namespace smk
