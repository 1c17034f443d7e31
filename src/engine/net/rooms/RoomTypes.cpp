/*
 * Tests a room's properties against a filter and turns the room enums into short English text. The
 * functions keep no state, and the texts are string literals, so callers may hold the pointers and
 * must not free them.
 */
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

bool Matches(const Properties& roomProperties, const RoomFilter& filter) {
    // Each filter key must be present with an equal value, while extra room properties do not
    // matter: a filter of map 2 accepts a room with map 2 and laps 3, but not one with laps 3
    // alone. An empty filter matches every room.
    for (const auto& [key, value] : filter) {
        auto it = roomProperties.find(key);
        if (it == roomProperties.end() || it->second != value) return false;
    }
    return true;
}

const char* ToText(JoinFailReason reason) {
    switch (reason) {
        case JoinFailReason::RoomFull: return "room full";
        case JoinFailReason::RoomClosed: return "room closed";
        case JoinFailReason::RoomNotFound: return "room not found";
        case JoinFailReason::RoomExists: return "room already exists";
        case JoinFailReason::InvalidName: return "invalid room name";
        case JoinFailReason::AlreadyInRoom: return "already in a room";
        case JoinFailReason::ServerFull: return "server full";
        case JoinFailReason::TooSoon: return "too soon after the last room";
        case JoinFailReason::Banned: return "banned from the room";
        case JoinFailReason::NoMatchingRoom: return "no matching room";
    }
    // Reached only by a value without a case above, for example one cast from an integer, so the
    // caller still gets a printable text and not null.
    return "unknown";
}

const char* ToText(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::ClientRequest: return "disconnect requested";
        case DisconnectCause::ConnectFailed: return "could not reach the room server";
        case DisconnectCause::ConnectionLost: return "connection lost";
        case DisconnectCause::ServerShutdown: return "server shut down";
        case DisconnectCause::ProtocolViolation: return "protocol violation";
        case DisconnectCause::RateLimited: return "sending too fast";
        case DisconnectCause::VersionMismatch: return "protocol version mismatch";
        case DisconnectCause::ServerFull: return "server full";
    }
    return "unknown";
}

const char* ToText(RpcTarget target) {
    switch (target) {
        case RpcTarget::All: return "All";
        case RpcTarget::Others: return "Others";
        case RpcTarget::AllBuffered: return "AllBuffered";
        case RpcTarget::OthersBuffered: return "OthersBuffered";
    }
    return "unknown";
}

}  // namespace smk
