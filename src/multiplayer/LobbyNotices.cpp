/*
 * Turns the room service's failure codes into fixed sentences for the player. Both functions are
 * plain lookups: a switch returns the text of a cause that has its own wording, and the remaining
 * causes break out to a general sentence after it. Neither switch has a default label, so a
 * compiler that warns about unhandled enumerators can point out a new one, while at run time such
 * a value still gets the general text.
 */
#include "multiplayer/LobbyNotices.h"

namespace smk::LobbyNotices {

std::string ForJoinFailure(JoinFailReason reason) {
    switch (reason) {
        case JoinFailReason::RoomFull: return "This room is full. Pick another one or create your own.";
        case JoinFailReason::RoomClosed: return "This room is closed to new players.";
        case JoinFailReason::RoomNotFound: return "This room is gone. Its players have left.";
        case JoinFailReason::RoomExists: return "A room of that name is already open. Choose another name.";
        case JoinFailReason::InvalidName: return "That room name cannot be used. Choose another name.";
        case JoinFailReason::ServerFull: return "The room server is full. Try again later.";
        case JoinFailReason::TooSoon: return "Too many tries at once. Wait a moment and try again.";
        case JoinFailReason::Banned: return "You cannot enter this room again.";
        case JoinFailReason::NoMatchingRoom: return "No open room fits. Create your own.";
        // No wording of its own: it falls to the general sentence below.
        case JoinFailReason::AlreadyInRoom: break;
    }
    return "The room could not be entered. Try again.";
}

std::string ForDisconnect(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::ConnectFailed: return "The room server cannot be reached. Check your connection and try again.";
        case DisconnectCause::ServerShutdown: return "The room server has shut down.";
        case DisconnectCause::VersionMismatch: return "This game is too old or too new for the room server. Update the game.";
        case DisconnectCause::ServerFull: return "The room server is full. Try again later.";
        // These four share the closing sentence. RoomDropWatch returns before asking about
        // ClientRequest, so its notice never shows this text for it.
        case DisconnectCause::ConnectionLost:
        case DisconnectCause::ProtocolViolation:
        case DisconnectCause::RateLimited:
        case DisconnectCause::ClientRequest: break;
    }
    return "The connection to the room server was lost.";
}

}  // namespace smk::LobbyNotices
