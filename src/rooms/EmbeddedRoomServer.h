#pragma once
// A room server running on its own thread inside the game process, on loopback by default:
// local play and tests use it. The game never talks to it directly, only through a room client,
// so every callback still reaches the game on its main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/rooms/RoomTypes.h"
#include "rooms/server/RoomServer.h"
#include "rooms/server/RoomServerConfig.h"

namespace smk {

class EmbeddedRoomServer {
public:
    // Loopback on a free port.
    static RoomServerConfig LoopbackConfig();

    explicit EmbeddedRoomServer(RoomServerConfig config = LoopbackConfig(), bool echoToStderr = false);
    ~EmbeddedRoomServer();
    EmbeddedRoomServer(const EmbeddedRoomServer&) = delete;
    EmbeddedRoomServer& operator=(const EmbeddedRoomServer&) = delete;

    // Binds on the calling thread (so a failure is reported here), then starts the server thread.
    bool Start(std::string* error = nullptr);
    void Stop();
    bool running() const { return thread_.joinable(); }
    uint16_t port() const { return server_.port(); }
    uint16_t websocketPort() const { return server_.websocketPort(); }
    // Settings a client uses to reach this server.
    RoomConnectSettings ConnectSettings(const std::string& nickname = {}) const;

    RoomServerStats Stats() const { return server_.Stats(); }
    // CPU time the server thread has used so far (for the benchmarks).
    double ThreadCpuSeconds();
    // The server's log lines so far (the most recent few thousand).
    std::vector<std::string> LogLines() const;
    bool LogContains(std::string_view fragment) const;

private:
    static constexpr size_t kKeptLines = 4096;
    // Local play and tests: a handful of players; ENet walks every slot on each pass.
    static constexpr size_t kLoopbackClients = 256;

    RoomServerConfig config_;
    Log log_;  // used by the server thread only; lines are copied out under the mutex
    mutable std::mutex linesMutex_;
    std::vector<std::string> lines_;
    RoomServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace smk
