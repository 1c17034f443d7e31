#include "rooms/server/ServerRoom.h"

#include <algorithm>

#include "rooms/protocol/ProtocolLimits.h"

namespace smk {

ServerRoom::ServerRoom(std::string name, const RoomOptions& options)
    : name_(std::move(name)),
      isOpen_(options.isOpen),
      isVisible_(options.isVisible),
      maxPlayers_(options.maxPlayers <= 0 || options.maxPlayers > wire::kMaxPlayersPerRoom ? wire::kMaxPlayersPerRoom
                                                                                           : options.maxPlayers) {}

RoomInfo ServerRoom::Info() const {
    RoomInfo info;
    info.name = name_;
    info.isOpen = isOpen_;
    info.isVisible = isVisible_;
    info.playerCount = playerCount();
    info.maxPlayers = maxPlayers_;
    return info;
}

int ServerRoom::AddMember(ServerSession* session) {
    const int actor = nextActor_++;
    members_.push_back({actor, session});
    return actor;
}

void ServerRoom::RemoveMember(int actor) {
    std::erase_if(members_, [actor](const Member& m) { return m.actor == actor; });
}

int ServerRoom::OwnerOf(int viewId) const {
    for (const auto& o : objects_)
        if (o.viewId == viewId) return o.owner;
    return 0;
}

size_t ServerRoom::ObjectCountOf(int actor) const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [actor](const Object& o) {
        return o.owner == actor;
    }));
}

void ServerRoom::AddObject(int viewId, int owner, std::vector<uint8_t> creationBytes) {
    objects_.push_back({viewId, owner});
    buffered_.push_back({owner, viewId, true, std::move(creationBytes)});
}

void ServerRoom::EraseBufferedIf(bool (*match)(const Buffered&, int), int key) {
    std::erase_if(buffered_, [&](const Buffered& b) {
        if (!match(b, key)) return false;
        if (!b.isObject) {
            --calls_;
            callBytes_ -= b.bytes.size();
        }
        return true;
    });
}

void ServerRoom::RemoveObject(int viewId) {
    std::erase_if(objects_, [viewId](const Object& o) { return o.viewId == viewId; });
    EraseBufferedIf([](const Buffered& b, int id) { return b.viewId == id; }, viewId);
}

void ServerRoom::RemoveEverythingOf(int actor) {
    std::vector<int> owned;
    for (const auto& o : objects_)
        if (o.owner == actor) owned.push_back(o.viewId);
    for (int id : owned) RemoveObject(id);
    EraseBufferedIf([](const Buffered& b, int a) { return b.senderActor == a; }, actor);
}

void ServerRoom::EvictOldestCallOf(int actor) {
    auto it = std::find_if(buffered_.begin(), buffered_.end(),
                           [actor](const Buffered& b) { return !b.isObject && b.senderActor == actor; });
    if (it == buffered_.end()) return;
    --calls_;
    callBytes_ -= it->bytes.size();
    buffered_.erase(it);
}

ServerRoom::BufferResult ServerRoom::BufferCall(int senderActor, int viewId, std::vector<uint8_t> bytes,
                                                const Caps& caps) {
    const size_t own = static_cast<size_t>(std::count_if(buffered_.begin(), buffered_.end(), [&](const Buffered& b) {
        return !b.isObject && b.senderActor == senderActor;
    }));
    bool evicted = false;
    if (own >= caps.maxCallsPerPlayer) {
        EvictOldestCallOf(senderActor);
        evicted = true;
    }
    if (calls_ >= caps.maxCalls || callBytes_ + bytes.size() > caps.maxBytes) return BufferResult::RoomFull;
    ++calls_;
    callBytes_ += bytes.size();
    buffered_.push_back({senderActor, viewId, false, std::move(bytes)});
    return evicted ? BufferResult::StoredAfterEvicting : BufferResult::Stored;
}

}  // namespace smk
