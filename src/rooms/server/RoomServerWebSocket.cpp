// The room server's side of browser connections: a WebSocket link becomes a session like an ENet
// peer's, under the same caps, rate limits and rules.
#include <enet/enet.h>
#include <poll.h>

#include <vector>

#include "engine/core/Log.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/server/RoomServer.h"
#include "rooms/server/ServerSession.h"

namespace smk {

bool RoomServer::OpenGate(std::string* error) {
    WebSocketGateConfig gate;
    gate.address = config_.address;
    gate.port = static_cast<uint16_t>(config_.websocketPort);
    gate.maxLinks = config_.maxClients;
    // The WebSocket layer refuses outright what is far past the protocol's cap (without buffering
    // it); what is just past it reaches the server's own check and its protocol-violation close.
    gate.maxMessageBytes = 2 * (wire::kMaxMessageBytes + 1);
    gate.handshakeSeconds = config_.helloTimeoutMs / 1000.0;
    gate_ = OpenWebSocketGate(gate, log_, error);
    return gate_ != nullptr;
}

void RoomServer::WaitForTraffic(uint32_t timeoutMs) {
    if (!gate_) {
        uint32_t ready = ENET_SOCKET_WAIT_RECEIVE;
        enet_socket_wait(host_->socket, &ready, timeoutMs);
        return;
    }
    std::vector<pollfd> fds{pollfd{host_->socket, POLLIN, 0}};
    gate_->AddPollFds(fds);
    ::poll(fds.data(), fds.size(), static_cast<int>(timeoutMs));
}

void RoomServer::OnLinkOpened(SessionLink& link, uint32_t host, const std::string& address) {
    Admit(nullptr, &link, host, address);
}

void RoomServer::OnLinkReceived(SessionLink& link, std::span<const uint8_t> bytes, bool binary) {
    auto* s = static_cast<ServerSession*>(link.user);
    if (!s || s->closing) return;
    ++messagesIn_;
    // The first byte is the channel the message would have gone on (0 reliable, 1 states).
    if (!binary || bytes.empty() || bytes[0] >= wire::kChannelCount)
        return Drop(*s, wire::DisconnectCode::ProtocolViolation, "not a protocol message");
    HandleMessage(*s, bytes.subspan(1));
}

void RoomServer::OnLinkClosed(SessionLink& link) {
    auto* s = static_cast<ServerSession*>(link.user);
    if (!s) return;
    if (!s->closing) {
        rules_.Dropped(*s, Now());
        log_.Info(std::string("Room server: client #") + std::to_string(s->id) + " (" + s->address + ") disconnected");
    }
    Forget(*s);
}

}  // namespace smk
