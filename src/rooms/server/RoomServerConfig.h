#pragma once
// The room server's address and its per-player and per-room caps. The defaults are the
// documented values of docs/rooms-protocol.md.
#include <cstddef>
#include <cstdint>
#include <string>

namespace smk {

struct RoomServerConfig {
    static constexpr uint16_t kDefaultPort = 27415;

    std::string address = "127.0.0.1";
    uint16_t port = kDefaultPort;  // 0 picks a free port (the embedded server does this)
    // Connections held at once; ENet itself cannot hold more than 4095.
    size_t maxClients = 4095;

    // A client sends its car 20 times a second plus a few calls; these leave ample room and stop a flood.
    double messagesPerSecond = 120.0;
    double messageBurst = 240.0;
    double bytesPerSecond = 64.0 * 1024.0;
    double byteBurst = 128.0 * 1024.0;

    // Calls and objects kept for players who join later.
    size_t maxBufferedPerRoom = 1024;
    size_t maxBufferedBytesPerRoom = 256 * 1024;
    // A player's own buffered calls beyond this push out that player's oldest.
    size_t maxBufferedCallsPerPlayer = 256;
    size_t maxRooms = 4096;

    // A connection that does not introduce itself in time is closed.
    uint32_t helloTimeoutMs = 5000;
    // Traffic is handled at most this often (a tick); what arrives in between waits for it.
    uint32_t tickMicros = 1000;
    // Room list changes are gathered and sent to the lobby at most this often.
    uint32_t lobbyUpdateIntervalMs = 100;
};

}  // namespace smk
