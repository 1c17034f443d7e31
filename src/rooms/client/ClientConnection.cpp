/*
 * Carries the client's messages over ENet in builds that are not for a web page. Open only starts
 * connecting; the outcome arrives through Service, which turns ENet events into handler calls, and
 * Send refuses until the peer is connected. A non-null host_ means open, and both Close and
 * Abandon null the pointers, so either may be called again.
 */
#ifndef __EMSCRIPTEN__
#include "rooms/client/ClientConnection.h"

#include <enet/enet.h>

#include "rooms/protocol/ProtocolLimits.h"

namespace smk {

namespace {
constexpr uint32_t kPeerTimeoutLimit = 32;
constexpr uint32_t kPeerTimeoutMinMs = 5000;
constexpr uint32_t kPeerTimeoutMaxMs = 15000;
constexpr size_t kEnetMaxPacketBytes = 64 * 1024;
}  // namespace

ClientConnection::ClientConnection() { enet_initialize(); }

// The host has to be destroyed while ENet is still initialized, so Close comes first.
ClientConnection::~ClientConnection() {
    Close();
    enet_deinitialize();
}

bool ClientConnection::Open(const std::string& address, uint16_t port, uint32_t connectData, std::string* error) {
    if (host_) Close();
    ENetAddress a{};
    a.port = port;
    // A numeric address is tried first; only when that fails is the text looked up as a host name,
    // which can block.
    if (enet_address_set_host_ip(&a, address.c_str()) != 0 && enet_address_set_host(&a, address.c_str()) != 0) {
        if (error) *error = "cannot resolve the room server address " + address;
        return false;
    }
    // The null address makes a host that does not listen, with room for one peer; the zeros leave
    // bandwidth unlimited.
    host_ = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    if (!host_) {
        if (error) *error = "cannot open a socket";
        return false;
    }
    host_->maximumPacketSize = kEnetMaxPacketBytes;
    peer_ = enet_host_connect(host_, &a, wire::kChannelCount, connectData);
    if (!peer_) {
        Close();
        if (error) *error = "cannot start connecting";
        return false;
    }
    enet_peer_timeout(peer_, kPeerTimeoutLimit, kPeerTimeoutMinMs, kPeerTimeoutMaxMs);
    return true;
}

bool ClientConnection::isOpen() const { return host_ != nullptr; }

void ClientConnection::Close() {
    // The notice goes out at once, without waiting for an answer, and must precede destroying the
    // host that owns the peer.
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    peer_ = nullptr;
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
}

void ClientConnection::Abandon() {
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
}

bool ClientConnection::Send(std::span<const uint8_t> bytes, uint8_t channel, bool reliable) {
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    if (enet_peer_send(peer_, channel, packet) != 0) {
        // ENet takes over the packet only when the send succeeds, so on failure it is still ours
        // to free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

std::optional<uint32_t> ClientConnection::Service(const Handlers& handlers, int maxEvents) {
    ENetEvent event;
    // The zero timeout keeps this from waiting. host_ is tested again on each pass because a
    // handler may have closed the connection.
    for (int n = 0; host_ && n < maxEvents && enet_host_service(host_, &event, 0) > 0; ++n) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: handlers.opened(); break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The span points into the packet freed just below, so a handler must copy what it
                // wants to keep.
                handlers.packet(std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const uint32_t code = event.data;
                peer_ = nullptr;  // ENet has already let go of it
                Close();
                return code;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    return std::nullopt;
}

void ClientConnection::Flush() {
    if (host_) enet_host_flush(host_);
}

}  // namespace smk
#endif
