/*
 * Relays what one player does in a room to the others and updates the room's record of objects,
 * buffered calls and scene for those who join later. Each handler checks the sender's right first,
 * then encodes the outgoing message once and sends the same bytes to its receivers. An object's
 * owner is looked up in ServerRoom, where 0 stands for no such object. A wrong view id range, an
 * id in use or too many objects drops the sender; acting on another player's object is only
 * logged.
 */
#include "rooms/server/RoomRelay.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/server/ServerOutbox.h"
#include "rooms/server/ServerRoom.h"
#include "rooms/server/ServerSession.h"

namespace smk {

namespace {
bool IsBuffered(RpcTarget t) { return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered; }
bool ReachesSender(RpcTarget t) { return t == RpcTarget::All || t == RpcTarget::AllBuffered; }
// Dividing a lower id by kViewIdsPerActor gives 0, which is no actor's number, so OnInstantiate
// can never create an object there.
bool IsObjectView(int viewId) { return viewId >= wire::kViewIdsPerActor; }
}  // namespace

void RoomRelay::OnLoadScene(ServerSession& s, ServerRoom& room, const wire::LoadScene& m) {
    const bool fromMaster = s.actor == room.master();
    // A master asking for the scene the room already has falls through and is treated like anyone
    // else.
    if (fromMaster && m.scene != room.scene) {
        // The master moves the whole room, and everyone who joins later, to this scene.
        room.scene = m.scene;
        for (const auto& member : room.members()) {
            // Skips members who loaded this scene on their own before the master chose it.
            if (member.session->sceneSent == m.scene) continue;
            member.session->sceneSent = m.scene;
            out_.Send(*member.session, wire::SceneToLoad{m.scene});
        }
        return;
    }
    // Anyone else loads for itself only; asking twice for the same scene loads it once.
    if (s.sceneSent == m.scene) return;
    s.sceneSent = m.scene;
    out_.Send(s, wire::SceneToLoad{m.scene});
}

RuleOutcome RoomRelay::OnInstantiate(ServerSession& s, ServerRoom& room, const wire::Instantiate& m) {
    using wire::DisconnectCode;
    // The quotient must be the sender's actor number and the remainder not zero. If each actor had
    // 1000 ids, actor 3 could use 3001 to 3999, so two players cannot pick the same id.
    if (m.viewId / wire::kViewIdsPerActor != s.actor || m.viewId % wire::kViewIdsPerActor == 0)
        return RuleOutcome::Drop(DisconnectCode::ProtocolViolation,
                                 "view id " + std::to_string(m.viewId) + " is outside its own range");
    if (room.OwnerOf(m.viewId) != 0)
        return RuleOutcome::Drop(DisconnectCode::ProtocolViolation, "view id " + std::to_string(m.viewId) + " is in use");
    if (room.ObjectCountOf(s.actor) >= wire::kMaxObjectsPerPlayer)
        return RuleOutcome::Drop(DisconnectCode::ProtocolViolation, "too many networked objects");
    // A message that will not encode is neither sent nor recorded, so the room never holds an
    // object its members were not told of.
    auto bytes = out_.Encode(wire::Instantiated{s.actor, m});
    if (!bytes) return RuleOutcome::Keep();
    SharedPacket packet(*bytes);
    out_.ToRoomShared(room, packet, &s);
    // Comes after the send because the packet is moved into the room here; it is the same packet
    // the members just received.
    room.AddObject(m.viewId, s.actor, std::move(packet));
    return RuleOutcome::Keep();
}

void RoomRelay::OnDestroy(ServerSession& s, ServerRoom& room, const wire::Destroy& m) {
    const int owner = room.OwnerOf(m.viewId);
    if (owner == 0) return;  // already gone
    if (owner != s.actor) {
        LogRefusal(log_, s, "destroy of view " + std::to_string(m.viewId) + " owned by actor " + std::to_string(owner));
        return;
    }
    room.RemoveObject(m.viewId);
    if (auto bytes = out_.Encode(wire::Destroyed{m.viewId})) out_.ToRoom(room, *bytes, &s);
}

void RoomRelay::OnRpc(ServerSession& s, ServerRoom& room, wire::Rpc& m) {
    // Moves the parameters out of m, which is why the message comes in as non-const; only its
    // other fields may be read after this.
    auto bytes = out_.Encode(wire::RpcRelay{s.actor, m.viewId, m.method, std::move(m.params)});
    if (!bytes) return;
    // With nobody excepted the sender gets its own call back through the relay, in line with the
    // other members.
    const ServerSession* except = ReachesSender(m.target) ? nullptr : &s;
    if (!IsBuffered(m.target)) return out_.ToRoom(room, *bytes, except);
    SharedPacket packet(*bytes);
    out_.ToRoomShared(room, packet, except);
    // A call for an object that is already gone has nothing to reach later.
    if (IsObjectView(m.viewId) && room.OwnerOf(m.viewId) == 0) return;
    const ServerRoom::Caps caps{config_.maxBufferedPerRoom, config_.maxBufferedBytesPerRoom,
                                config_.maxBufferedCallsPerPlayer};
    // Members present have already received the call, so a full log costs only later joiners. The
    // flag keeps this warning to one per room, however many calls follow.
    if (room.BufferCall(s.actor, m.viewId, m.method, std::move(packet), caps) == ServerRoom::BufferResult::RoomFull &&
        !room.bufferFullLogged) {
        room.bufferFullLogged = true;
        log_.Warning("Room server: room '" + room.name() +
                     "' holds the most buffered calls it may; later ones reach only the players present");
    }
}

void RoomRelay::OnState(ServerSession& s, ServerRoom& room, const wire::State& m) {
    // The owner is looked up for each state, so a player cannot move an object that belongs to
    // someone else.
    const int owner = room.OwnerOf(m.viewId);
    if (owner == 0) return;  // a snapshot that overtook its object's destruction
    if (owner != s.actor) {
        LogRefusal(log_, s, "car state for view " + std::to_string(m.viewId) + " owned by actor " + std::to_string(owner));
        return;
    }
    if (auto bytes = out_.Encode(wire::StateRelay{s.actor, m})) out_.ToRoom(room, *bytes, &s, false);
}

void RoomRelay::OnState(ServerSession& s, ServerRoom& room, const wire::StateView& m) {
    const int owner = room.OwnerOf(m.viewId);
    if (owner == 0) return;
    if (owner != s.actor) {
        LogRefusal(log_, s, "car state for view " + std::to_string(m.viewId) + " owned by actor " + std::to_string(owner));
        return;
    }
    // Built on the stack: the relay of a state allocates nothing but the one ENet packet its
    // receivers share.
    std::array<uint8_t, wire::kMaxStateRelayBytes> relay;
    // A size of 0 means no relay was written, and nothing is sent.
    const size_t size = wire::WriteStateRelay(relay, s.actor, m);
    if (size > 0) out_.ToRoom(room, std::span<const uint8_t>(relay.data(), size), &s, false);
}

}  // namespace smk
