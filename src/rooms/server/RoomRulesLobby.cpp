#include "rooms/server/RoomRules.h"

// The default lobby: the whole list of visible rooms (matching the member's filter) when a
// player enters it, then the changes, gathered and sent at each flush.
#include <algorithm>
#include <map>
#include <utility>

#include "rooms/protocol/WireValues.h"
#include "rooms/server/ServerSession.h"

namespace smk {

namespace {
// A list message stays well inside the message cap however many properties its rooms carry.
constexpr size_t kListChunkBytes = wire::kMaxMessageBytes - 512;

size_t RecordBytes(const RoomInfo& room) {
    wire::WireWriter w;
    wire::WriteRoomRecord(w, room);
    return w.bytes().size();
}

RoomInfo RemovedRecord(const std::string& name) {
    RoomInfo removed;
    removed.name = name;
    removed.removedFromList = true;
    return removed;
}
}  // namespace

void RoomRules::OnJoinLobby(ServerSession& s, const wire::JoinLobby& m) {
    if (s.room || s.inLobby) return;
    s.lobbyFilter = m.filter;
    lobby_.Add(&s);
    out_.Send(s, wire::LobbyJoined{});
    s.listPending = true;
    SendFullListIfDue(s);
}

void RoomRules::OnLeaveLobby(ServerSession& s) {
    if (!s.inLobby) return;
    lobby_.Remove(&s);
    s.listPending = false;
    out_.Send(s, wire::LobbyLeft{});
}

size_t RoomRules::SendList(const std::vector<RoomInfo>& records, const std::vector<ServerSession*>& to) {
    size_t sent = 0;
    wire::RoomList chunk;
    size_t chunkBytes = 0;
    auto flush = [&] {
        if (auto bytes = out_.Encode(chunk)) {
            out_.ToSessions(to, *bytes);
            sent += bytes->size();
        }
        chunk.rooms.clear();
        chunkBytes = 0;
    };
    for (const auto& r : records) {
        const size_t size = RecordBytes(r);
        if (!chunk.rooms.empty() &&
            (chunk.rooms.size() >= wire::kMaxRoomListRecords || chunkBytes + size > kListChunkBytes))
            flush();
        chunk.rooms.push_back(r);
        chunkBytes += size;
    }
    // An empty list is still one message: a player entering an empty lobby hears that it is empty.
    if (!chunk.rooms.empty() || sent == 0) flush();
    return sent;
}

void RoomRules::SendFullListIfDue(ServerSession& s) {
    // The whole list is the lobby's one large reply: a player who leaves and re-enters the lobby
    // in a loop gets it at the lists' rate, paid from its reply allowance.
    if (!s.listPending || !s.lists.CanSpend(s.now) || !s.replies.CanSpend(s.now)) return;
    s.listPending = false;
    s.lists.Spend(1);
    std::vector<RoomInfo> records;
    for (ServerRoom* room : creationOrder_) {
        if (!room->isVisible() || !Matches(room->properties(), s.lobbyFilter)) continue;
        room->listed = true;  // this member shows it now, so it must hear when it goes
        records.push_back(room->Info());
    }
    s.replies.Spend(SendList(records, {&s}));
}

void RoomRules::FlushLobby(double now) {
    for (ServerSession* s : lobby_.members()) {
        if (!s->listPending) continue;
        s->now = now;
        SendFullListIfDue(*s);
    }
    if (!lobby_.HasDirty()) return;
    // Each changed room: its record while it is visible, else a removal if anyone lists it.
    std::vector<RoomInfo> changed;
    for (const auto& name : lobby_.TakeDirty()) {
        auto it = rooms_.find(name);
        if (it != rooms_.end() && it->second->isVisible()) {
            it->second->listed = true;
            changed.push_back(it->second->Info());
            continue;
        }
        const bool wasListed =
            it != rooms_.end() ? std::exchange(it->second->listed, false) : removedListed_.erase(name) > 0;
        if (wasListed) changed.push_back(RemovedRecord(name));
    }
    if (changed.empty() || lobby_.members().empty()) return;
    // Members with the same filter share one copy; to a member's filter a room that stopped
    // matching is as good as gone.
    std::map<RoomFilter, std::vector<ServerSession*>> byFilter;
    for (ServerSession* s : lobby_.members()) byFilter[s->lobbyFilter].push_back(s);
    for (const auto& [filter, members] : byFilter) {
        std::vector<RoomInfo> records;
        for (const auto& r : changed) {
            if (r.removedFromList || Matches(r.properties, filter)) records.push_back(r);
            else records.push_back(RemovedRecord(r.name));
        }
        SendList(records, members);
    }
}

}  // namespace smk
