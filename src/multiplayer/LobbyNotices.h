#pragma once
// What the lobby's notice says when the way into a room is blocked, in the player's words (the
// log keeps the room service's own reason).
#include <string>

#include "engine/net/rooms/RoomTypes.h"

namespace smk::LobbyNotices {

inline constexpr const char* kRequestNotSent = "The room server is not answering. Try again in a moment.";

std::string ForJoinFailure(JoinFailReason reason);
std::string ForDisconnect(DisconnectCause cause);

}  // namespace smk::LobbyNotices
