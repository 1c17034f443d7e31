#pragma once
// The room server's address and its per-player and per-room caps. The defaults are the
// documented values of docs/rooms-protocol.md.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rooms/protocol/ProtocolLimits.h"

namespace smk {

struct RoomServerConfig {
    static constexpr uint16_t kDefaultPort = 27415;

    std::string address = "127.0.0.1";
    uint16_t port = kDefaultPort;  // 0 picks a free port (the embedded server does this)
    // TCP port browsers reach the same rooms on by WebSocket, on the same address: -1 none, 0 a free one.
    int websocketPort = -1;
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

    // What a player pulls with its own requests (a room's log when it enters, the lobby's whole
    // list) is paid from this allowance: one request may overdraw it, and while it is overdrawn
    // such requests wait (the lobby list) or are refused as too soon (entering a room). The burst
    // holds a room's whole log; the rate is what a player re-entering rooms in a loop can pull.
    double replyBytesPerSecond = 64.0 * 1024.0;
    double replyByteBurst = 1024.0 * 1024.0;
    // Entering a room tells every member and replays the log: a player may enter a burst of rooms,
    // then one a second (answered "too soon" past it).
    double roomEntriesPerSecond = 1.0;
    double roomEntryBurst = 10.0;
    // The lobby's whole room list: a few at once, then one a second; a list past it waits (the
    // changes of the rooms are not held back).
    double lobbyListsPerSecond = 1.0;
    double lobbyListBurst = 4.0;
    // Data queued for one peer and not yet acknowledged; past it, the peer is not reading and is cut.
    size_t maxQueuedBytesPerPeer = 2 * 1024 * 1024;
    // Connections from one address at once (0: no cap). Loopback play and tests lift it.
    size_t maxConnectionsPerAddress = 32;
    // Actor numbers count up to this, then the lowest free one is reused.
    int maxActorNumber = wire::kMaxActorNumber;

    // Caps on what a room's creator may ask: how long an empty room stays and how long a dropped
    // player's seat waits for it.
    uint32_t maxEmptyRoomTtlMs = 5 * 60 * 1000;
    uint32_t maxPlayerTtlMs = 2 * 60 * 1000;

    // A connection that does not introduce itself in time is closed.
    uint32_t helloTimeoutMs = 2000;
    // Traffic is handled at most this often (a tick); what arrives in between waits for it.
    uint32_t tickMicros = 1000;
    // Room list changes are gathered and sent to the lobby at most this often.
    uint32_t lobbyUpdateIntervalMs = 100;
};

}  // namespace smk
