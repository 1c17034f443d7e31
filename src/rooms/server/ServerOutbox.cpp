/*
 * Turns server messages into bytes and queues them for one session, a list of sessions or a room's
 * members, over ENet or a browser link. Encoding comes first, and a message that fails it is never
 * sent. Sends to several receivers build a single ENet packet when the first receiver able to take
 * it turns up, then reuse it for the rest. The packet counter grows once per receiver, so a relay
 * to three members adds three.
 */
#include "rooms/server/ServerOutbox.h"

#include <enet/enet.h>

#include <string>

#include "engine/core/Log.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/ServerCodec.h"
#include "rooms/server/ServerRoom.h"
#include "rooms/server/ServerSession.h"
#include "rooms/server/SessionLink.h"
#include "rooms/server/SharedPacket.h"

namespace smk {

namespace {
ENetPacket* MakePacket(std::span<const uint8_t> bytes, bool reliable) {
    return enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

// A packet nobody took is ours to free.
void Release(ENetPacket* packet) {
    // ENet raises the reference count for each peer that queues the packet and frees it after the
    // last one. A count of zero means that only links took the bytes or that each send failed, so
    // nothing else would free it.
    if (packet && packet->referenceCount == 0) enet_packet_destroy(packet);
}

// A closing session gets nothing more, even while its connection still exists.
bool Sendable(const ServerSession& s) { return !s.closing && (s.peer || s.link); }

// A browser's link takes the bytes themselves; an ENet peer shares the packet.
bool Deliver(ServerSession& to, uint8_t channel, ENetPacket* packet) {
    if (to.link) {
        to.link->Send(channel, std::span<const uint8_t>(packet->data, packet->dataLength));
        return true;
    }
    // On failure ENet leaves the reference count as it was, so the packet still belongs to the
    // caller.
    return enet_peer_send(to.peer, channel, packet) == 0;
}
}  // namespace

std::optional<std::vector<uint8_t>> ServerOutbox::Encode(const wire::ServerMessage& m) {
    auto bytes = wire::EncodeServer(m);
    if (!bytes) {
        log_.Error("Room server: a message of type " + std::to_string(static_cast<int>(wire::TypeOf(m))) +
                   " broke a cap and was not sent");
    }
    return bytes;
}

void ServerOutbox::Send(ServerSession& to, const wire::ServerMessage& m) {
    if (auto bytes = Encode(m)) SendBytes(to, *bytes);
}

void ServerOutbox::SendBytes(ServerSession& to, std::span<const uint8_t> bytes) {
    if (!Sendable(to)) return;
    if (to.link) {
        to.link->Send(wire::kReliableChannel, bytes);
        ++packetsSent_;
        return;
    }
    // Release must run after a failed send as well as after a good one; once the peer has queued
    // the packet, it does nothing.
    ENetPacket* packet = MakePacket(bytes, true);
    if (packet && enet_peer_send(to.peer, wire::kReliableChannel, packet) == 0) ++packetsSent_;
    Release(packet);
}

void ServerOutbox::ToRoom(const ServerRoom& room, std::span<const uint8_t> bytes, const ServerSession* except,
                          bool reliable) {
    ENetPacket* packet = nullptr;
    const uint8_t channel = reliable ? wire::kReliableChannel : wire::kStateChannel;
    for (const auto& m : room.members()) {
        if (m.session == except || !Sendable(*m.session)) continue;
        // Made on first need, so a room with no other reachable member costs no allocation.
        if (!packet) packet = MakePacket(bytes, reliable);
        if (packet && Deliver(*m.session, channel, packet)) ++packetsSent_;
    }
    Release(packet);
}

void ServerOutbox::ToSessions(const std::vector<ServerSession*>& to, std::span<const uint8_t> bytes) {
    ENetPacket* packet = nullptr;
    for (ServerSession* s : to) {
        if (!Sendable(*s)) continue;
        if (!packet) packet = MakePacket(bytes, true);
        if (packet && Deliver(*s, wire::kReliableChannel, packet)) ++packetsSent_;
    }
    Release(packet);
}

void ServerOutbox::SendShared(ServerSession& to, const SharedPacket& packet) {
    if (!Sendable(to) || !packet) return;
    // No Release here: the packet belongs to the SharedPacket, which can be sent again later.
    if (Deliver(to, wire::kReliableChannel, packet.get())) ++packetsSent_;
}

void ServerOutbox::ToRoomShared(const ServerRoom& room, const SharedPacket& packet, const ServerSession* except) {
    if (!packet) return;
    for (const auto& m : room.members()) {
        if (m.session == except || !Sendable(*m.session)) continue;
        if (Deliver(*m.session, wire::kReliableChannel, packet.get())) ++packetsSent_;
    }
}

}  // namespace smk
