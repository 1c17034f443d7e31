#pragma once
// What the server knows about one connection: who it is, where it is (lobby, room, actor number),
// how fast it may send, and how much it may pull with its own requests.
#include <enet/enet.h>

#include <cstdint>
#include <string>

#include "engine/net/rooms/RoomTypes.h"
#include "rooms/protocol/Messages.h"
#include "rooms/server/RateLimiter.h"

namespace smk {

class ServerRoom;
class SessionLink;

struct ServerSession {
    ServerSession(uint32_t id_, ENetPeer* peer_, RateLimiter limiter_, Allowance replies_, Allowance entries_,
                  Allowance lists_, double connectedAt_)
        : id(id_), peer(peer_), limiter(limiter_), replies(replies_), entries(entries_), lists(lists_),
          connectedAt(connectedAt_) {}

    uint32_t id;
    ENetPeer* peer;  // null for a browser's connection, which has a link instead
    SessionLink* link = nullptr;
    uint32_t host = 0;     // IPv4 address, network order (the per-address cap and bans)
    std::string address;   // "host:port" for the log
    RateLimiter limiter;
    // Room logs and whole lobby lists this player asked for are paid from here.
    Allowance replies;
    // Rooms entered, and whole lobby lists: each one costs everyone around something.
    Allowance entries;
    Allowance lists;
    double connectedAt;
    // When the message being handled arrived (seconds, the server's clock).
    double now = 0.0;

    bool introduced = false;  // Hello received
    bool closing = false;     // being disconnected; further messages are ignored
    std::string nickname;
    std::string userId;  // what it calls itself to its friends (reserved seats); may be empty
    wire::Token token{};  // this connection's: it resumes a dropped seat; never logged
    RoomFilter lobbyFilter;  // the rooms it lists
    // The player's own properties, and whether the members of its room have yet to hear of a change.
    Properties properties;
    bool propertiesDirty = false;
    bool inLobby = false;
    bool listPending = false;  // in the lobby, the whole list not sent yet (cooldown or allowance)
    ServerRoom* room = nullptr;
    int actor = 0;
    std::string sceneSent;  // the scene this member was last told to load in its room
    int refusalsLogged = 0;
};

}  // namespace smk
