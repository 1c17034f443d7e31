/*
 * Keeps the lobby's members and a list of changed rooms, each name once until taken.
 */
#include "rooms/server/RoomLobby.h"

#include <algorithm>
#include <utility>

#include "rooms/server/ServerSession.h"

namespace smk {

void RoomLobby::Add(ServerSession* s) {
    if (s->inLobby) return;
    s->inLobby = true;
    members_.push_back(s);
}

void RoomLobby::Remove(ServerSession* s) {
    if (!s->inLobby) return;
    s->inLobby = false;
    std::erase(members_, s);
}

void RoomLobby::MarkDirty(const std::string& roomName) {
    // The set finds repeats and the vector keeps the order, so TakeDirty must empty both.
    if (dirtySet_.insert(roomName).second) dirty_.push_back(roomName);
}

std::vector<std::string> RoomLobby::TakeDirty() {
    dirtySet_.clear();
    return std::exchange(dirty_, {});
}

}  // namespace smk
