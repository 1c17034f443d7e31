/*
 * Keeps one room's state: its members, the seats of absent players, bans, objects, and the log of
 * object creations and calls kept for later players. Deactivate moves a member to the absent list,
 * from which TakeAbsent or ExpireAbsent removes it; until then its actor number stays taken.
 * Objects live both in a list of owners and in the log, and are removed from both together. Calls
 * are also counted per room and per sender, and those totals must change with each log entry,
 * because the caps and the choice of what to evict rest on them.
 */
#include "rooms/server/ServerRoom.h"

#include <algorithm>
#include <unordered_set>

#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/server/ServerSession.h"

namespace smk {

namespace {
// A room remembers this many banned addresses; the oldest ban goes first.
constexpr size_t kMaxBansPerRoom = 64;
}  // namespace

// The creator's times are cut to the server's caps. A player limit that is zero, negative or too
// high becomes the protocol's maximum.
ServerRoom::ServerRoom(std::string name, const RoomOptions& options, int maxActorNumber, uint32_t maxEmptyTtlMs,
                       uint32_t maxPlayerTtlMs)
    : name_(std::move(name)),
      properties_(options.properties),
      emptyTtlMs_(std::min(options.emptyRoomTtlMs, maxEmptyTtlMs)),
      playerTtlMs_(std::min(options.playerTtlMs, maxPlayerTtlMs)),
      isOpen_(options.isOpen),
      isVisible_(options.isVisible),
      maxPlayers_(options.maxPlayers <= 0 || options.maxPlayers > wire::kMaxPlayersPerRoom ? wire::kMaxPlayersPerRoom
                                                                                           : options.maxPlayers),
      maxActor_(std::clamp(maxActorNumber, wire::kMaxPlayersPerRoom, wire::kMaxActorNumber)) {
    SetExpectedUsers(options.expectedUsers);
}

RoomInfo ServerRoom::Info() const {
    RoomInfo info;
    info.name = name_;
    info.isOpen = isOpen_;
    info.isVisible = isVisible_;
    info.playerCount = playerCount();
    info.maxPlayers = maxPlayers_;
    info.properties = properties_;
    return info;
}

// Works on a copy, so a refused change leaves the properties untouched. The limit applies to the
// merged result: overwriting an existing key still works in a full set.
bool ServerRoom::MergeProperties(const Properties& changes) {
    Properties merged = properties_;
    for (const auto& [key, value] : changes) merged[key] = value;
    if (merged.size() > kMaxRoomProperties) return false;
    properties_ = std::move(merged);
    return true;
}

void ServerRoom::SetExpectedUsers(std::vector<std::string> users) {
    std::erase(users, std::string());
    // Sorting serves both unique, which only drops neighbouring duplicates, and the binary search
    // in IsFullFor.
    std::sort(users.begin(), users.end());
    users.erase(std::unique(users.begin(), users.end()), users.end());
    if (users.size() > kMaxExpectedUsers) users.resize(kMaxExpectedUsers);
    expected_ = std::move(users);
}

// Places held for expected users count against everyone else. With maxPlayers_ 4, two players in
// and two names expected, a stranger sees 2 + 2 and is refused, while an expected user sees 2 + 0
// and may enter.
bool ServerRoom::IsFullFor(const std::string& userId) const {
    const bool expected = !userId.empty() && std::binary_search(expected_.begin(), expected_.end(), userId);
    const int held = expected ? 0 : static_cast<int>(expected_.size());
    return playerCount() + held >= maxPlayers_;
}

// Copies what the seat needs out of the session, since the absent entry keeps no pointer to it.
// The player's objects and calls stay in the room.
void ServerRoom::Deactivate(int actor, const wire::Token& token, double now) {
    auto it = std::find_if(members_.begin(), members_.end(), [actor](const Member& m) { return m.actor == actor; });
    if (it == members_.end()) return;
    const ServerSession& s = *it->session;
    absent_.push_back({actor, token, s.nickname, s.userId, s.properties, now});
    members_.erase(it);
}

// A match is removed as it is returned, so a token reclaims its seat once.
std::optional<ServerRoom::Absent> ServerRoom::TakeAbsent(const wire::Token& token) {
    for (auto it = absent_.begin(); it != absent_.end(); ++it) {
        // Every byte compared whatever the first difference, so the time taken says nothing of the token.
        uint8_t diff = 0;
        for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<uint8_t>(it->token[i] ^ token[i]);
        if (diff != 0) continue;
        Absent a = std::move(*it);
        absent_.erase(it);
        return a;
    }
    return std::nullopt;
}

// Times are in seconds, so a TTL of 1500 ms ends a seat 1.5 s after it was left. The expired seats
// go to the caller; their objects and calls are not removed here.
std::vector<ServerRoom::Absent> ServerRoom::ExpireAbsent(double now) {
    std::vector<Absent> gone;
    const double ttl = playerTtlMs_ / 1000.0;
    std::erase_if(absent_, [&](Absent& a) {
        if (now - a.since < ttl) return false;
        gone.push_back(std::move(a));
        return true;
    });
    return gone;
}

bool ServerRoom::ActorInUse(int actor) const {
    return std::any_of(members_.begin(), members_.end(), [actor](const Member& m) { return m.actor == actor; }) ||
           std::any_of(absent_.begin(), absent_.end(), [actor](const Absent& a) { return a.actor == actor; });
}

int ServerRoom::AddMember(ServerSession* session) {
    int actor = nextActor_;
    if (actor > maxActor_) {
        // A long-lived room has handed out every number once: reuse the lowest free one. The
        // leaver's objects and calls went with it, so nothing still names that number.
        actor = 1;
        while (ActorInUse(actor)) ++actor;
    } else {
        ++nextActor_;
    }
    members_.push_back({actor, session});
    return actor;
}

void ServerRoom::RemoveMember(int actor) {
    std::erase_if(members_, [actor](const Member& m) { return m.actor == actor; });
}

ServerSession* ServerRoom::FindMember(int actor) const {
    for (const auto& m : members_)
        if (m.actor == actor) return m.session;
    return nullptr;
}

void ServerRoom::Ban(uint32_t address) {
    // Banning an address again does not renew its place in the queue.
    if (IsBanned(address)) return;
    if (banned_.size() >= kMaxBansPerRoom) banned_.erase(banned_.begin());
    banned_.push_back(address);
}

bool ServerRoom::IsBanned(uint32_t address) const {
    return std::find(banned_.begin(), banned_.end(), address) != banned_.end();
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

void ServerRoom::AddObject(int viewId, int owner, SharedPacket creation) {
    objects_.push_back({viewId, owner});
    // Marked as an object, so it counts toward neither the call totals nor the sender's holding.
    buffered_.push_back({owner, viewId, true, {}, std::move(creation)});
}

// Takes a call out of the totals and must run before its entry is erased. A sender's holding goes
// with its last call.
void ServerRoom::Forget(const Buffered& b) {
    if (b.isObject) return;
    --calls_;
    callBytes_ -= b.packet.size();
    Holding& h = held_[b.senderActor];
    --h.calls;
    h.bytes -= b.packet.size();
    if (h.calls == 0) held_.erase(b.senderActor);
}

template <class Match>
void ServerRoom::EraseBufferedIf(Match match) {
    std::erase_if(buffered_, [&](const Buffered& b) {
        if (!match(b)) return false;
        Forget(b);
        return true;
    });
}

void ServerRoom::RemoveObject(int viewId) {
    std::erase_if(objects_, [viewId](const Object& o) { return o.viewId == viewId; });
    // Takes the creation entry and the calls made on the object, whoever sent them.
    EraseBufferedIf([viewId](const Buffered& b) { return b.viewId == viewId; });
}

void ServerRoom::RemoveEverythingOf(int actor) {
    // The ids are gathered first because RemoveObject erases from objects_, which would break a
    // loop over it.
    std::vector<int> owned;
    for (const auto& o : objects_)
        if (o.owner == actor) owned.push_back(o.viewId);
    for (int id : owned) RemoveObject(id);
    // What remains are the actor's calls on objects owned by others.
    EraseBufferedIf([actor](const Buffered& b) { return b.senderActor == actor; });
}

// For calls A, B, A, A from oldest to newest, the first A goes, as later ones replace it. With
// only A and B, nothing is replaced and the oldest, A, goes. False means the actor has no calls
// left.
bool ServerRoom::EvictLeastNeededOf(int actor) {
    // Walking from the newest call back, a call whose object and method were already seen is
    // replaced by a later one; the last such call found is the oldest.
    auto key = [](const Buffered& b) { return (static_cast<uint64_t>(b.viewId) << 1) ^ std::hash<std::string>{}(b.method); };
    std::unordered_set<uint64_t> later;
    auto victim = buffered_.end();
    auto oldest = buffered_.end();
    for (auto it = buffered_.end(); it != buffered_.begin();) {
        --it;
        if (it->isObject || it->senderActor != actor) continue;
        oldest = it;
        if (!later.insert(key(*it)).second) victim = it;
    }
    if (victim == buffered_.end()) victim = oldest;
    if (victim == buffered_.end()) return false;
    Forget(*victim);
    buffered_.erase(victim);
    return true;
}

// Ties go to the lowest actor number, so the result does not depend on the order of held_. Returns
// 0 when nobody holds any bytes.
int ServerRoom::BiggestHolder() const {
    int actor = 0;
    size_t most = 0;
    for (const auto& [a, h] : held_) {
        if (h.bytes > most || (h.bytes == most && a < actor)) {
            most = h.bytes;
            actor = a;
        }
    }
    return actor;
}

ServerRoom::BufferResult ServerRoom::BufferCall(int senderActor, int viewId, const std::string& method,
                                                SharedPacket packet, const Caps& caps) {
    const size_t size = packet.size();
    // Caps are split evenly among the members: with 1024 calls per room and 256 per player, 8
    // members get 128 each. The floor of 1 avoids dividing by zero in an empty room.
    const size_t sharers = std::max<size_t>(1, members_.size());
    const size_t shareCalls = std::max<size_t>(1, std::min(caps.maxCallsPerPlayer, caps.maxCalls / sharers));
    const size_t shareBytes = caps.maxBytes / sharers;
    bool evicted = false;
    // Looked up afresh each time, because evicting a sender's last call erases its holding.
    auto own = [&] { auto it = held_.find(senderActor); return it == held_.end() ? Holding{} : it->second; };
    // Ends too when the sender has nothing left to evict, so a call bigger than its share can
    // still go in if the room has space.
    while ((own().calls + 1 > shareCalls || own().bytes + size > shareBytes) && EvictLeastNeededOf(senderActor))
        evicted = true;
    // The store may still be over its cap when members left their share to newcomers: the
    // biggest holder gives way.
    while (calls_ + 1 > caps.maxCalls || callBytes_ + size > caps.maxBytes) {
        const int holder = BiggestHolder();
        if (holder == 0 || !EvictLeastNeededOf(holder)) return BufferResult::RoomFull;
        evicted = true;
    }
    // The amounts added here must match what Forget later subtracts.
    ++calls_;
    callBytes_ += size;
    Holding& h = held_[senderActor];
    ++h.calls;
    h.bytes += size;
    buffered_.push_back({senderActor, viewId, false, method, std::move(packet)});
    return evicted ? BufferResult::StoredAfterEvicting : BufferResult::Stored;
}

// Unlike callBytes_, this includes the object creations.
size_t ServerRoom::logBytes() const {
    size_t n = 0;
    for (const auto& b : buffered_) n += b.packet.size();
    return n;
}

}  // namespace smk
