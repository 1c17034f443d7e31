#include "rooms/server/RoomRules.h"

// The platform's ways into and back into rooms: a random room matching a filter, the master's
// room properties and reserved seats, a dropped player waiting to come back, and rooms and seats
// that outlive their players for a while.
#include <algorithm>

#include "engine/core/Log.h"
#include "rooms/protocol/NameText.h"
#include "rooms/server/ServerSession.h"

namespace smk {

namespace {
std::string Quoted(const std::string& s) { return "'" + s + "'"; }
}  // namespace

std::string RoomRules::FreeRoomName() {
    std::string name;
    do name = "Room " + std::to_string(++roomsNamed_);
    while (rooms_.contains(name));
    return name;
}

void RoomRules::OnJoinRandom(ServerSession& s, const wire::JoinRandomRoom& m) {
    const RoomOperation op = RoomOperation::JoinRandom;
    auto fail = [&](JoinFailReason reason) { out_.Send(s, wire::JoinFailed{{op, reason, m.name}}); };
    if (s.room) return fail(JoinFailReason::AlreadyInRoom);
    if (TooSoon(s)) return fail(JoinFailReason::TooSoon);
    // The fullest room that still has a seat fills first, so players meet; of equals, the oldest.
    ServerRoom* best = nullptr;
    for (ServerRoom* room : creationOrder_) {
        if (!room->isVisible() || !Matches(room->properties(), m.filter) || EntryRefusal(s, *room)) continue;
        if (!best || room->playerCount() > best->playerCount()) best = room;
    }
    if (best) return EnterRoom(s, *best, false);
    if (!m.create) return fail(JoinFailReason::NoMatchingRoom);
    if (wire::HasBidiControl(m.name)) return fail(JoinFailReason::InvalidName);
    if (rooms_.size() >= config_.maxRooms) return fail(JoinFailReason::ServerFull);
    if (!m.name.empty() && rooms_.contains(m.name)) return fail(JoinFailReason::RoomExists);
    RoomOptions options = m.options;
    // The room made for the filter must be one that the same filter finds.
    for (const auto& [key, value] : m.filter) options.properties[key] = value;
    if (options.properties.size() > kMaxRoomProperties) return fail(JoinFailReason::InvalidName);
    const std::string name = m.name.empty() ? FreeRoomName() : m.name;
    ServerRoom* room = MakeRoom(name, options);
    log_.Info("Room server: client #" + std::to_string(s.id) + " created room " + Quoted(name) + " for a random join");
    EnterRoom(s, *room, true);
}

void RoomRules::OnRoomCustomProperties(ServerSession& s, const wire::SetRoomCustomProperties& m) {
    if (!s.room) return;
    ServerRoom& room = *s.room;
    if (room.master() != s.actor) return LogRefusal(log_, s, "room properties from a player who is not the master");
    if (!room.MergeProperties(m.changes)) return LogRefusal(log_, s, "more room properties than a room may hold");
    if (auto bytes = out_.Encode(wire::RoomCustomProperties{room.properties()})) out_.ToRoom(room, *bytes, nullptr);
    lobby_.MarkDirty(room.name());
}

void RoomRules::OnExpectedUsers(ServerSession& s, const wire::SetExpectedUsers& m) {
    if (!s.room) return;
    ServerRoom& room = *s.room;
    if (room.master() != s.actor) return LogRefusal(log_, s, "reserved seats from a player who is not the master");
    std::vector<std::string> users;
    for (const auto& u : m.users) users.push_back(wire::CleanName(u, wire::kMaxNicknameBytes));
    room.SetExpectedUsers(std::move(users));
}

void RoomRules::Dropped(ServerSession& s, double now) {
    if (!s.room || s.room->playerTtlMs() == 0) return Leave(s);
    ServerRoom& room = *s.room;
    const int actor = s.actor;
    const int masterBefore = room.master();
    room.Deactivate(actor, s.token, now);
    ForgetPropertyChange(s);
    s.room = nullptr;
    s.actor = 0;
    lobby_.Remove(&s);
    log_.Info("Room server: actor " + std::to_string(actor) + " of room " + Quoted(room.name()) +
              " dropped; its seat waits for it");
    if (auto bytes = out_.Encode(wire::PlayerActivity{actor, false})) out_.ToRoom(room, *bytes, nullptr);
    TellMasterIfChanged(room, masterBefore);
}

void RoomRules::OnRejoin(ServerSession& s, const wire::RejoinRoom& m) {
    auto fail = [&](JoinFailReason reason) { out_.Send(s, wire::JoinFailed{{RoomOperation::Rejoin, reason, m.name}}); };
    if (s.room) return fail(JoinFailReason::AlreadyInRoom);
    auto it = rooms_.find(m.name);
    if (it == rooms_.end()) return fail(JoinFailReason::RoomNotFound);
    ServerRoom& room = *it->second;
    if (TooSoon(s)) return fail(JoinFailReason::TooSoon);
    // Only the token of the connection that held the seat takes it back: a nickname or a user id
    // anyone can claim, the token only that player's client ever saw.
    auto seat = room.TakeAbsent(m.token);
    if (!seat) return fail(JoinFailReason::RoomNotFound);
    lobby_.Remove(&s);
    s.listPending = false;
    s.room = &room;
    s.actor = seat->actor;
    s.entries.Spend(1);
    room.Reactivate(seat->actor, &s);
    room.emptySince = -1.0;
    log_.Info("Room server: client #" + std::to_string(s.id) + " is back in room " + Quoted(room.name()) +
              " as actor " + std::to_string(s.actor));
    Welcome(s, room, false);
    if (auto bytes = out_.Encode(wire::PlayerActivity{s.actor, true})) out_.ToRoom(room, *bytes, &s);
    if (s.nickname != seat->nickname) {
        if (auto bytes = out_.Encode(wire::PlayerRenamed{{s.actor, s.nickname, false}})) out_.ToRoom(room, *bytes, &s);
    }
    if (s.properties != seat->properties) {
        if (auto bytes = out_.Encode(wire::PlayerPropertiesChanged{s.actor, s.properties})) out_.ToRoom(room, *bytes, &s);
    }
}

void RoomRules::ExpireTtls(double now) {
    std::vector<ServerRoom*> gone;
    for (ServerRoom* room : creationOrder_) {
        for (const auto& a : room->ExpireAbsent(now)) {
            // Its time is up: it leaves as any player does, its objects and calls with it.
            room->RemoveEverythingOf(a.actor);
            lobby_.MarkDirty(room->name());
            if (auto bytes = out_.Encode(wire::PlayerLeft{a.actor})) out_.ToRoom(*room, *bytes, nullptr);
        }
        if (room->playerCount() == 0 && room->emptySince < 0.0) room->emptySince = now;
        if (room->playerCount() == 0 && room->emptySince >= 0.0 &&
            now - room->emptySince >= room->emptyTtlMs() / 1000.0)
            gone.push_back(room);
    }
    for (ServerRoom* room : gone) {
        lobby_.MarkDirty(room->name());  // the lobby hears that it went
        DeleteRoom(*room);
    }
}

}  // namespace smk
