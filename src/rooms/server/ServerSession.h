#pragma once
// What the server knows about one connection: who it is, where it is (lobby, room, actor number)
// and how fast it may send.
#include <enet/enet.h>

#include <cstdint>
#include <string>

#include "rooms/server/RateLimiter.h"

namespace smk {

class ServerRoom;

struct ServerSession {
    ServerSession(uint32_t id_, ENetPeer* peer_, RateLimiter limiter_, double connectedAt_)
        : id(id_), peer(peer_), limiter(limiter_), connectedAt(connectedAt_) {}

    uint32_t id;
    ENetPeer* peer;
    RateLimiter limiter;
    double connectedAt;

    bool introduced = false;  // Hello received
    bool closing = false;     // being disconnected; further messages are ignored
    std::string nickname;
    bool inLobby = false;
    ServerRoom* room = nullptr;
    int actor = 0;
    std::string sceneSent;  // the scene this member was last told to load in its room
    int refusalsLogged = 0;
};

}  // namespace smk
