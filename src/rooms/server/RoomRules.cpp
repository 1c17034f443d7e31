/*
 * Applies client messages to the sessions, the rooms and the lobby, and answers through the
 * outbox. Handle accepts only a hello until the session is introduced, then picks a handler by
 * message type; traffic inside a room goes on to relay_. Entering runs from OnRoomRequest through
 * its refusals to MakeRoom, EnterRoom and Welcome, and leaving runs through LeaveRoom to
 * DeleteRoom. rooms_ owns the rooms, while creationOrder_ and the sessions hold plain pointers
 * that must be cleared before a room goes. Property changes wait in propertiesDirty_ until
 * FlushPlayerProperties is called.
 */
#include "rooms/server/RoomRules.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "rooms/protocol/NameText.h"
#include "rooms/server/ServerSession.h"

namespace smk {

namespace {
// Inherits the call operator of every lambda given to it, so std::visit picks the one whose
// parameter type matches. A message type with no handler is a compile error, not a silent gap.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// What another player sees of this one's name: clean, and never empty.
std::string ShownNickname(const std::string& asked, const ServerSession& s) {
    // Cleaning can leave nothing of a name; session 7 is then shown as "Player 7".
    std::string name = wire::CleanName(asked, wire::kMaxNicknameBytes);
    return name.empty() ? "Player " + std::to_string(s.id) : name;
}
}  // namespace

RoomRules::RoomRules(const RoomServerConfig& config, Log& log, ServerOutbox& out, double startedAt)
    : config_(config), log_(log), out_(out), startedAt_(startedAt), relay_(config, log, out) {}

uint32_t RoomRules::ClockMs(double now) const {
    // Milliseconds since the server started, wrapping after 49 days like every clock on the wire.
    constexpr double kMsPerSecond = 1000.0;
    // Goes through 64 bits because converting a double that does not fit straight to uint32_t is
    // undefined. The second cast wraps: 4294967301 ms becomes 5.
    return static_cast<uint32_t>(static_cast<uint64_t>((now - startedAt_) * kMsPerSecond));
}

RoomRules::Outcome RoomRules::Handle(ServerSession& s, wire::ClientMessage& m) {
    // Ends here for every session not yet introduced, so the handlers below can count on a
    // nickname and a token being set.
    if (!s.introduced) {
        if (auto* hello = std::get_if<wire::Hello>(&m)) return OnHello(s, *hello);
        return Outcome::Drop(wire::DisconnectCode::ProtocolViolation, "a message before the hello");
    }
    // Read once before the dispatch and null outside a room, which is why the relay handlers test
    // it.
    ServerRoom* room = s.room;
    return std::visit(
        Overloaded{
            [](wire::Hello&) { return Outcome::Drop(wire::DisconnectCode::ProtocolViolation, "a second hello"); },
            [&](wire::SetNickname& x) { OnNickname(s, x); return Outcome::Keep(); },
            [&](wire::JoinLobby& x) { OnJoinLobby(s, x); return Outcome::Keep(); },
            [&](wire::LeaveLobby&) { OnLeaveLobby(s); return Outcome::Keep(); },
            [&](wire::CreateRoom& x) { OnRoomRequest(s, RoomOperation::Create, x.name, x.options); return Outcome::Keep(); },
            [&](wire::JoinRoom& x) { OnRoomRequest(s, RoomOperation::Join, x.name, {}); return Outcome::Keep(); },
            [&](wire::JoinOrCreateRoom& x) {
                OnRoomRequest(s, RoomOperation::JoinOrCreate, x.name, x.options);
                return Outcome::Keep();
            },
            [&](wire::LeaveRoom&) { if (room) LeaveRoom(s, wire::LeftRoom{}); return Outcome::Keep(); },
            [&](wire::SetRoomProperties& x) { OnRoomProperties(s, x); return Outcome::Keep(); },
            // Requests that need a room are ignored outside one: they can only be late leftovers.
            [&](wire::LoadScene& x) { if (room) relay_.OnLoadScene(s, *room, x); return Outcome::Keep(); },
            [&](wire::Instantiate& x) { return room ? relay_.OnInstantiate(s, *room, x) : Outcome::Keep(); },
            [&](wire::Destroy& x) { if (room) relay_.OnDestroy(s, *room, x); return Outcome::Keep(); },
            [&](wire::Rpc& x) { if (room) relay_.OnRpc(s, *room, x); return Outcome::Keep(); },
            [&](wire::State& x) { if (room) relay_.OnState(s, *room, x); return Outcome::Keep(); },
            [&](wire::KickPlayer& x) { OnKick(s, x); return Outcome::Keep(); },
            [&](wire::ClockPing& x) {
                // Echoes the client's own time, so the client can match the answer to its ping,
                // and adds the server's clock.
                out_.Send(s, wire::ClockPong{x.clientMs, ClockMs(s.now)});
                return Outcome::Keep();
            },
            [&](wire::SetPlayerProperties& x) { OnPlayerProperties(s, x); return Outcome::Keep(); },
            [&](wire::JoinRandomRoom& x) { OnJoinRandom(s, x); return Outcome::Keep(); },
            [&](wire::SetRoomCustomProperties& x) { OnRoomCustomProperties(s, x); return Outcome::Keep(); },
            [&](wire::SetExpectedUsers& x) { OnExpectedUsers(s, x); return Outcome::Keep(); },
            [&](wire::RejoinRoom& x) { OnRejoin(s, x); return Outcome::Keep(); },
        },
        m);
}

bool RoomRules::RelayState(ServerSession& s, std::span<const uint8_t> bytes) {
    // False means nothing was relayed and the bytes are still the caller's to deal with. True
    // means the relay has seen the state, even if it then refused it for its owner.
    if (!s.introduced || !s.room) return false;
    auto state = wire::PeekState(bytes);
    if (!state) return false;
    relay_.OnState(s, *s.room, *state);
    return true;
}

RoomRules::Outcome RoomRules::OnHello(ServerSession& s, const wire::Hello& m) {
    // Checked before the session changes at all, so a client with another version is never
    // introduced.
    if (m.version != wire::kProtocolVersion)
        return Outcome::Drop(wire::DisconnectCode::VersionMismatch,
                             "protocol version " + std::to_string(m.version) + " instead of " +
                                 std::to_string(wire::kProtocolVersion));
    s.introduced = true;
    s.nickname = ShownNickname(m.nickname, s);
    s.userId = wire::CleanName(m.userId, wire::kMaxNicknameBytes);
    // A fresh secret per connection: whoever holds it may take this connection's seat back.
    std::uniform_int_distribution<unsigned> byte(0, UINT8_MAX);
    // Drawn as unsigned and then narrowed, because the standard distribution is not defined for
    // 8-bit types.
    for (auto& b : s.token) b = static_cast<uint8_t>(byte(tokens_));
    out_.Send(s, wire::Welcome{wire::kProtocolVersion, s.token});
    return Outcome::Keep();
}

void RoomRules::OnNickname(ServerSession& s, const wire::SetNickname& m) {
    // A rename to nothing is refused and the old name stays, whereas a hello with such a name gets
    // the generated one.
    if (wire::CleanName(m.nickname, wire::kMaxNicknameBytes).empty())
        return LogRefusal(log_, s, "an empty nickname");
    s.nickname = ShownNickname(m.nickname, s);
    if (!s.room) return;
    // Nobody is excepted, so the player who renamed itself also receives the name as it was
    // cleaned.
    if (auto bytes = out_.Encode(wire::PlayerRenamed{{s.actor, s.nickname}})) out_.ToRoom(*s.room, *bytes, nullptr);
}

void RoomRules::OnPlayerProperties(ServerSession& s, const wire::SetPlayerProperties& m) {
    // Works on a copy so that a change over the limit leaves the stored set as it was. Only new
    // keys count towards it: eight held keys and three changes, two of them to held keys, make
    // nine.
    Properties merged = s.properties;
    for (const auto& [key, value] : m.changes) merged[key] = value;
    if (merged.size() > kMaxPlayerProperties) return LogRefusal(log_, s, "more player properties than one may hold");
    s.properties = std::move(merged);
    // The room hears of it at the next flush: a player changing its properties in a loop costs
    // its room one message per flush, not one per change.
    if (!s.room || s.propertiesDirty) return;
    // The flag and the list entry go together: the flag keeps a session from being listed twice,
    // and both are cleared together too.
    s.propertiesDirty = true;
    propertiesDirty_.push_back(&s);
}

void RoomRules::ForgetPropertyChange(ServerSession& s) {
    // The list holds plain pointers, so LeaveRoom calls this to take a departing session out
    // before the next flush.
    if (!s.propertiesDirty) return;
    s.propertiesDirty = false;
    std::erase(propertiesDirty_, &s);
}

void RoomRules::FlushPlayerProperties() {
    // Empties the list first and walks the old contents. The properties are encoded now, so
    // several changes since the last flush go out as one message with the final values.
    for (ServerSession* s : std::exchange(propertiesDirty_, {})) {
        s->propertiesDirty = false;
        if (!s->room) continue;
        if (auto bytes = out_.Encode(wire::PlayerPropertiesChanged{s->actor, s->properties}))
            out_.ToRoom(*s->room, *bytes, s);
    }
}

// Only asks and spends nothing, so a refused request costs no allowance. EnterRoom charges the
// entry and Welcome the bytes sent.
bool RoomRules::TooSoon(ServerSession& s) {
    // Entering a room pulls its whole log and tells every member: a player entering again and
    // again is held to its allowances.
    return !s.entries.CanSpend(s.now) || !s.replies.CanSpend(s.now);
}

// Gives the first reason that applies, with the player's own rate last, so TooSoon is told only
// when the room itself would have let the player in.
std::optional<JoinFailReason> RoomRules::EntryRefusal(ServerSession& s, const ServerRoom& room) {
    if (room.IsBanned(s.host)) return JoinFailReason::Banned;
    if (!room.isOpen()) return JoinFailReason::RoomClosed;
    if (room.IsFullFor(s.userId)) return JoinFailReason::RoomFull;
    if (TooSoon(s)) return JoinFailReason::TooSoon;
    return std::nullopt;
}

void RoomRules::OnRoomRequest(ServerSession& s, RoomOperation op, const std::string& name,
                              const RoomOptions& options) {
    // Each refusal carries the operation and the name asked for, so the client can tell which
    // request failed.
    auto fail = [&](JoinFailReason reason) { out_.Send(s, wire::JoinFailed{{op, reason, name}}); };
    if (s.room) return fail(JoinFailReason::AlreadyInRoom);
    if (name.empty() || wire::HasBidiControl(name)) return fail(JoinFailReason::InvalidName);
    auto it = rooms_.find(name);
    if (it == rooms_.end()) {
        // From here on only Create and JoinOrCreate remain, and both make the room.
        if (op == RoomOperation::Join) return fail(JoinFailReason::RoomNotFound);
        if (rooms_.size() >= config_.maxRooms) return fail(JoinFailReason::ServerFull);
        if (TooSoon(s)) return fail(JoinFailReason::TooSoon);
        // Made only after every refusal has been ruled out, so no refused request leaves a room
        // without players behind. The new room skips EntryRefusal.
        ServerRoom* room = MakeRoom(name, options);
        log_.Info("Room server: client #" + std::to_string(s.id) + " created room " + Quoted(name));
        return EnterRoom(s, *room, true);
    }
    // One thread handles every request in turn, so the check and the seat taken are one step:
    // of two players racing for the last seat, the second is told the room is full.
    ServerRoom& room = *it->second;
    if (op == RoomOperation::Create) return fail(JoinFailReason::RoomExists);
    // Join and JoinOrCreate meet here and are treated alike once the room exists.
    if (auto refusal = EntryRefusal(s, room)) return fail(*refusal);
    EnterRoom(s, room, false);
}

ServerRoom* RoomRules::MakeRoom(const std::string& name, const RoomOptions& options) {
    auto room = std::make_unique<ServerRoom>(name, options, config_.maxActorNumber, config_.maxEmptyRoomTtlMs,
                                             config_.maxPlayerTtlMs);
    // Taken before the unique_ptr is moved into rooms_. The room itself stays where it is, so the
    // pointer holds until DeleteRoom erases the entry.
    ServerRoom* raw = room.get();
    // A room of the same name that the lobby still shows keeps its entry current.
    raw->listed = removedListed_.erase(name) > 0;
    rooms_.emplace(name, std::move(room));
    creationOrder_.push_back(raw);
    return raw;
}

void RoomRules::EnterRoom(ServerSession& s, ServerRoom& room, bool created) {
    // A player is in the lobby or in a room, not both, so a room list still pending for it is
    // cancelled as well.
    lobby_.Remove(&s);
    s.listPending = false;
    // Has to come before Welcome, which sends the player its actor number and builds the player
    // list from the members, the newcomer included.
    s.actor = room.AddMember(&s);
    s.room = &room;
    // A negative time marks the room as occupied; LeaveRoom sets the real time when the last
    // player goes.
    room.emptySince = -1.0;
    room.ConsumeExpected(s.userId);
    s.entries.Spend(1);
    // The newcomer gets its picture of the room before the others hear of it. It is excepted from
    // the messages below because the list it got already names it.
    Welcome(s, room, created);
    if (auto bytes = out_.Encode(wire::PlayerEntered{{s.actor, s.nickname, false}})) out_.ToRoom(room, *bytes, &s);
    if (!s.properties.empty()) {
        if (auto bytes = out_.Encode(wire::PlayerPropertiesChanged{s.actor, s.properties}))
            out_.ToRoom(room, *bytes, &s);
    }
    lobby_.MarkDirty(room.name());
}

void RoomRules::Welcome(ServerSession& s, ServerRoom& room, bool created) {
    // Forgets the scene of an earlier room, so that the same scene asked for in this one is sent
    // again.
    s.sceneSent.clear();
    wire::JoinedRoom joined{created, room.Info(), s.actor, room.master(), {}};
    // Members are listed with the last field false and absent players with true, so the client can
    // tell a held seat from a player who is there.
    for (const auto& m : room.members()) joined.players.push_back({m.actor, m.session->nickname, false});
    for (const auto& a : room.absent()) joined.players.push_back({a.actor, a.nickname, true});
    // Sends to the newcomer alone and charges the encoded size to its replies. The charge may
    // overdraw the allowance, and TooSoon then refuses further entries until it has refilled.
    auto send = [&](const wire::ServerMessage& m) {
        if (auto bytes = out_.Encode(m)) {
            out_.SendBytes(s, *bytes);
            s.replies.Spend(bytes->size());
        }
    };
    send(joined);
    // Each member's properties in a message of their own, so a full room's list still fits one.
    for (const auto& m : room.members()) {
        if (m.session != &s && !m.session->properties.empty())
            send(wire::PlayerPropertiesChanged{m.actor, m.session->properties});
    }
    for (const auto& a : room.absent()) {
        if (!a.properties.empty()) send(wire::PlayerPropertiesChanged{a.actor, a.properties});
    }
    if (!room.scene.empty()) {
        // Noted as sent, so the player's own request for this scene does not load it a second
        // time.
        s.sceneSent = room.scene;
        out_.Send(s, wire::SceneToLoad{room.scene});
    }
    // The log's packets are shared with everyone who got them before: a replay copies nothing.
    for (const auto& b : room.buffered()) out_.SendShared(s, b.packet);
    // Charged as one sum after the replay, because SendShared bypasses the send helper above.
    s.replies.Spend(room.logBytes());
}

void RoomRules::LeaveRoom(ServerSession& s, const std::optional<wire::ServerMessage>& tellLeaver) {
    ServerRoom& room = *s.room;
    // Both are read before the removal: the actor number is cleared further down but the others
    // still have to be told it, and the master may change with the removal.
    const int actor = s.actor;
    const bool wasMaster = room.master() == actor;
    room.RemoveMember(actor);
    // Takes the player's objects out of the room as well, so nobody who joins later is sent them.
    room.RemoveEverythingOf(actor);
    ForgetPropertyChange(s);
    s.room = nullptr;
    s.actor = 0;
    s.sceneSent.clear();
    // Sent straight to the session, since it is no longer a member and the room's messages pass it
    // by.
    if (tellLeaver) out_.Send(s, *tellLeaver);
    // Has to come before DeleteRoom can run, because the name is read from the room.
    lobby_.MarkDirty(room.name());
    if (room.playerCount() == 0) {
        // A room that keeps itself for a while waits empty for a player to come back.
        if (room.emptyTtlMs() == 0) return DeleteRoom(room);
        room.emptySince = s.now;
        return;
    }
    if (auto bytes = out_.Encode(wire::PlayerLeft{actor})) out_.ToRoom(room, *bytes, nullptr);
    // Runs after PlayerLeft, so members learn who left before they learn who took over.
    if (wasMaster) TellMasterIfChanged(room, actor);
}

void RoomRules::TellMasterIfChanged(ServerRoom& room, int masterBefore) {
    // A master of 0 means there is none to announce.
    if (room.master() == masterBefore || room.master() == 0) return;
    if (auto bytes = out_.Encode(wire::MasterSwitched{room.master()})) out_.ToRoom(room, *bytes, nullptr);
}

void RoomRules::DeleteRoom(ServerRoom& room) {
    // Copied because erasing the entry in rooms_ destroys the room, and the log line still needs
    // the name.
    const std::string name = room.name();
    // Remembers a name that the lobby still shows; MakeRoom takes it back if a room of that name
    // is made again.
    if (room.listed) removedListed_.insert(name);
    // Goes before the erase below, so the order list never holds a pointer to a destroyed room.
    std::erase(creationOrder_, &room);
    rooms_.erase(name);
    log_.Info("Room server: room " + Quoted(name) + " is empty and closed");
}

void RoomRules::OnRoomProperties(ServerSession& s, const wire::SetRoomProperties& m) {
    if (!s.room) return;
    ServerRoom& room = *s.room;
    if (room.master() != s.actor) return LogRefusal(log_, s, "room properties from a player who is not the master");
    room.SetOpen(m.isOpen);
    room.SetVisible(m.isVisible);
    // The master gets this too, as confirmation that its change was applied.
    if (auto bytes = out_.Encode(wire::RoomProperties{m.isOpen, m.isVisible})) out_.ToRoom(room, *bytes, nullptr);
    lobby_.MarkDirty(room.name());
}

void RoomRules::OnKick(ServerSession& s, const wire::KickPlayer& m) {
    if (!s.room) return;
    ServerRoom& room = *s.room;
    if (room.master() != s.actor) return LogRefusal(log_, s, "a kick from a player who is not the master");
    ServerSession* target = room.FindMember(m.actorNumber);
    // An actor who is not present is ignored without a log entry, and so is a master who names
    // itself.
    if (!target || target == &s) return;
    // The ban is kept by host, so EntryRefusal turns away anyone who comes from the same one,
    // whatever name they use. It lasts as long as this room.
    if (m.ban) room.Ban(target->host);
    log_.Info("Room server: the master of room " + Quoted(room.name()) + (m.ban ? " banned" : " kicked") +
              " actor " + std::to_string(m.actorNumber));
    // Leaves by the usual path with Kicked in place of LeftRoom, so the others simply see the
    // player leave. The master stays, so the room cannot be deleted here.
    LeaveRoom(*target, wire::Kicked{m.ban});
}

void RoomRules::Leave(ServerSession& s) {
    // Passes no message for the leaver, while the rest of the room is still told. The lobby and
    // the pending list are cleared too, so neither refers to the session afterwards.
    if (s.room) LeaveRoom(s, std::nullopt);
    lobby_.Remove(&s);
    s.listPending = false;
}

size_t RoomRules::bufferedTotal() const {
    size_t n = 0;
    // Added up on each call by walking the rooms, so there is no running total to keep in step.
    for (const auto& [name, room] : rooms_) n += room->buffered().size();
    return n;
}

size_t RoomRules::objectTotal() const {
    size_t n = 0;
    for (const auto& [name, room] : rooms_) n += room->objectCount();
    return n;
}

// Null when there is no such room. The room stays owned by rooms_, so the pointer must not be kept
// past the next message that could delete it.
const ServerRoom* RoomRules::FindRoom(const std::string& name) const {
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : it->second.get();
}

}  // namespace smk
