/*
 * Keeps one room's players and objects in maps keyed by actor number and view id, and answers
 * queries with copies. Enter fills it and Clear empties it; in between, small updates change one
 * entry each. An empty optional means that the update did not apply, which callers use to skip
 * their event. Players exist only while room_ is set, and playerCount is recomputed from the map
 * whenever its size changes.
 */
#include "rooms/client/RoomMirror.h"

#include <algorithm>

#include "rooms/protocol/ProtocolLimits.h"

namespace smk {

// The old room is dropped first, so a refused message leaves the mirror empty rather than on the
// previous room. Seats start without custom properties; SetPlayerProperties fills them in later.
bool RoomMirror::Enter(const wire::JoinedRoom& joined) {
    Clear();
    for (const auto& p : joined.players) players_[p.actorNumber] = Seat{p.nickname, {}, p.inactive};
    if (!players_.contains(joined.localActor) || !players_.contains(joined.masterActor)) {
        players_.clear();
        return false;
    }
    room_ = joined.room;
    room_->playerCount = static_cast<int>(players_.size());
    localActor_ = joined.localActor;
    masterActor_ = joined.masterActor;
    return true;
}

// localProperties_ stays, since it belongs to the player and not to the room. Resetting
// lastViewIndex_ makes numbering start again at 1 in the next room.
std::vector<NetworkObjectInfo> RoomMirror::Clear() {
    std::vector<NetworkObjectInfo> gone;
    for (auto& [id, o] : objects_) gone.push_back(o);
    objects_.clear();
    players_.clear();
    room_.reset();
    localActor_ = 0;
    masterActor_ = 0;
    lastViewIndex_ = 0;
    return gone;
}

// The local player's properties come from localProperties_, never from its seat, so the result
// follows what the player last set.
RoomPlayer RoomMirror::MakePlayer(int actor, const Seat& seat) const {
    const bool local = actor == localActor_;
    return RoomPlayer{actor, seat.nickname, actor == masterActor_, local, local ? localProperties_ : seat.properties,
                      seat.inactive};
}

std::vector<RoomPlayer> RoomMirror::Players() const {
    std::vector<RoomPlayer> out;
    out.reserve(players_.size());
    for (const auto& [actor, seat] : players_) out.push_back(MakePlayer(actor, seat));
    return out;
}

std::optional<RoomPlayer> RoomMirror::FindPlayer(int actor) const {
    auto it = players_.find(actor);
    if (it == players_.end()) return std::nullopt;
    return MakePlayer(actor, it->second);
}

std::optional<RoomPlayer> RoomMirror::AddPlayer(const wire::PlayerRecord& p) {
    if (!room_) return std::nullopt;
    Seat& seat = players_[p.actorNumber];
    seat.nickname = p.nickname;
    seat.inactive = p.inactive;
    room_->playerCount = static_cast<int>(players_.size());
    return MakePlayer(p.actorNumber, seat);
}

// Refuses the local actor, whose departure goes through Clear. Objects are appended to the
// caller's vector, and masterActor_ stays as it is until SetMaster is called, even if the master
// was the one removed.
std::optional<RoomPlayer> RoomMirror::RemovePlayer(int actor, std::vector<NetworkObjectInfo>& objects) {
    auto player = FindPlayer(actor);
    if (!player || actor == localActor_) return std::nullopt;
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (it->second.ownerActor == actor) {
            objects.push_back(it->second);
            // erase returns the next entry; advancing the erased iterator would be undefined.
            it = objects_.erase(it);
        } else {
            ++it;
        }
    }
    players_.erase(actor);
    room_->playerCount = static_cast<int>(players_.size());
    return player;
}

// An unknown actor leaves the current master in place.
std::optional<RoomPlayer> RoomMirror::SetMaster(int actor) {
    if (!players_.contains(actor)) return std::nullopt;
    masterActor_ = actor;
    return FindPlayer(actor);
}

std::optional<RoomPlayer> RoomMirror::Rename(const wire::PlayerRecord& p) {
    auto it = players_.find(p.actorNumber);
    if (it == players_.end()) return std::nullopt;
    it->second.nickname = p.nickname;
    return MakePlayer(p.actorNumber, it->second);
}

std::optional<RoomPlayer> RoomMirror::SetPlayerProperties(int actor, Properties properties) {
    auto it = players_.find(actor);
    // The local seat's properties are not used by MakePlayer, so an update for the local actor is
    // ignored.
    if (it == players_.end() || actor == localActor_) return std::nullopt;
    it->second.properties = std::move(properties);
    return MakePlayer(actor, it->second);
}

void RoomMirror::SetCustomProperties(Properties properties) {
    if (room_) room_->properties = std::move(properties);
}

std::optional<RoomPlayer> RoomMirror::SetActive(int actor, bool active) {
    auto it = players_.find(actor);
    if (it == players_.end() || actor == localActor_) return std::nullopt;
    it->second.inactive = !active;
    return MakePlayer(actor, it->second);
}

void RoomMirror::SetProperties(bool isOpen, bool isVisible) {
    if (!room_) return;
    room_->isOpen = isOpen;
    room_->isVisible = isVisible;
}

// Ids lie between base + 1 and base + kViewIdsPerActor - 1. Offset 0 is never given out, and 0 as
// a result means that there is no room, the limit is reached or no number is free.
int RoomMirror::NextViewId() {
    const int base = localActor_ * wire::kViewIdsPerActor;
    const size_t own = static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [this](const auto& e) {
        return e.second.ownerActor == localActor_;
    }));
    if (!room_ || own >= wire::kMaxObjectsPerPlayer) return 0;
    // Numbers run on from the last one used, so a car made after another one was destroyed
    // gets the next id (1002 after 1001), and wrap round past the end of the range.
    for (int step = 1; step < wire::kViewIdsPerActor; ++step) {
        // After index 1 the first try is 2; after the highest index, kViewIdsPerActor - 1, the
        // remainder is 0 and the try is 1. The last step comes back to the index used last, so the
        // whole range is tried once.
        const int n = (lastViewIndex_ + step - 1) % (wire::kViewIdsPerActor - 1) + 1;
        if (!objects_.contains(base + n)) {
            lastViewIndex_ = n;
            return base + n;
        }
    }
    return 0;
}

NetworkObjectInfo RoomMirror::AddObject(int owner, const wire::Instantiate& o) {
    NetworkObjectInfo info{o.viewId, owner, o.templateName, o.position, o.rotation, o.group, owner == localActor_};
    // A view id already present is overwritten, so the newest object takes its place.
    objects_[o.viewId] = info;
    return info;
}

std::optional<NetworkObjectInfo> RoomMirror::RemoveObject(int viewId) {
    auto it = objects_.find(viewId);
    if (it == objects_.end()) return std::nullopt;
    NetworkObjectInfo info = it->second;
    objects_.erase(it);
    return info;
}

std::optional<NetworkObjectInfo> RoomMirror::FindObject(int viewId) const {
    auto it = objects_.find(viewId);
    if (it == objects_.end()) return std::nullopt;
    return it->second;
}

std::vector<NetworkObjectInfo> RoomMirror::Objects() const {
    std::vector<NetworkObjectInfo> out;
    for (const auto& [id, o] : objects_) out.push_back(o);
    return out;
}

}  // namespace smk
