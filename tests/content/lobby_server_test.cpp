// Where the lobby finds its room server: by default the first game on the machine hosts one in
// its own process and a second game on the same port joins it there; with "embedded": false the
// client's own address from the settings is used. Real servers and clients on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/LobbyServer.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/IRoomClient.h"
#include "rooms/EmbeddedRoomServer.h"
#include "rooms/RoomClientSetup.h"
#include "settings/GameSettings.h"

namespace smk {
namespace {

EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
}

struct Game {
    Engine engine{Quiet()};
    explicit Game(const std::string& settingsJson, RoomConnectSettings client = {}) {
        if (!settingsJson.empty())
            engine.services().Set<GameSettings>(
                std::make_shared<GameSettings>(GameSettings::FromJsonText(settingsJson, engine.log())));
        InstallRoomClient(engine, client);
    }
    IRoomClient& rooms() { return *engine.services().Get<IRoomClient>(); }
    // Runs frames until connected or the connection failed, at most 5 s.
    bool Connected() {
        for (int i = 0; i < 500 && !rooms().IsConnected(); ++i) {
            engine.Frame(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return rooms().IsConnected();
    }
};

TEST(LobbyServer, WithoutSettingsTheGameHostsOnAFreePort) {
    Game g("");
    ASSERT_TRUE(LobbyServer::Connect(g.engine, g.rooms()));
    EXPECT_TRUE(g.Connected());
    const auto* server = g.engine.services().Get<EmbeddedRoomServer>();
    ASSERT_NE(server, nullptr);
    EXPECT_NE(server->port(), 0);
}

TEST(LobbyServer, ASecondGameOnTheSamePortJoinsTheFirstGamesServer) {
    // A port that is free now: the first game takes it.
    uint16_t port = 0;
    {
        EmbeddedRoomServer probe;
        ASSERT_TRUE(probe.Start());
        port = probe.port();
    }
    const std::string settings = R"({"roomServer": {"embedded": true, "port": )" + std::to_string(port) + "}}";
    Game first(settings);
    ASSERT_TRUE(LobbyServer::Connect(first.engine, first.rooms()));
    ASSERT_TRUE(first.Connected());
    ASSERT_NE(first.engine.services().Get<EmbeddedRoomServer>(), nullptr);
    Game second(settings);
    ASSERT_TRUE(LobbyServer::Connect(second.engine, second.rooms()));
    std::thread pump([&] {
        for (int i = 0; i < 300; ++i) {
            first.engine.Frame(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const bool joined = second.Connected();
    pump.join();
    EXPECT_TRUE(joined);
    EXPECT_EQ(second.engine.services().Get<EmbeddedRoomServer>(), nullptr) << "the second game hosts nothing";
    EXPECT_EQ(first.engine.services().Get<EmbeddedRoomServer>()->Stats().clients, 2u);
}

TEST(LobbyServer, OnTheNetworkTheSettingsAddressIsUsed) {
    EmbeddedRoomServer server;
    ASSERT_TRUE(server.Start());
    Game g(R"({"roomServer": {"embedded": false}})", server.ConnectSettings());
    ASSERT_TRUE(LobbyServer::Connect(g.engine, g.rooms()));
    EXPECT_TRUE(g.Connected());
    EXPECT_EQ(g.engine.services().Get<EmbeddedRoomServer>(), nullptr);
}

}  // namespace
}  // namespace smk
