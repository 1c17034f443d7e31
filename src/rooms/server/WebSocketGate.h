#pragma once
// The room server's door for browsers: a TCP listener that upgrades connections to WebSocket and
// hands each one over as a SessionLink. One binary WebSocket message is one protocol message
// after a channel byte (0 reliable, 1 states), so a browser speaks the same protocol as an ENet
// client. Nothing here decides who may do what: the room server checks a link like any peer.
#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rooms/server/SessionLink.h"

namespace smk {

class Log;

struct WebSocketGateConfig {
    std::string address = "127.0.0.1";
    uint16_t port = 0;  // 0 picks a free port
    size_t maxLinks = 4095;
    // Larger messages are refused by the WebSocket layer itself before they are buffered; the
    // room server's own cap, lower, is checked on every message.
    size_t maxMessageBytes = 16 * 1024;
    double handshakeSeconds = 2.0;  // the upgrade request must be complete by then
    double closeGraceSeconds = 1.0;  // how long a closing link waits for the other side's close
};

struct WebSocketGateEvents {
    // A new upgraded connection; `host` is its IPv4 address as ENet writes one (network order).
    std::function<void(SessionLink&, uint32_t host, const std::string& address)> opened;
    // One whole message (`binary` false for a text message, which the protocol never uses).
    std::function<void(SessionLink&, std::span<const uint8_t> bytes, bool binary)> received;
    // The connection is gone; the link is destroyed right after this returns.
    std::function<void(SessionLink&)> closed;
};

class WebSocketGate {
public:
    virtual ~WebSocketGate() = default;
    virtual uint16_t port() const = 0;
    // The sockets to wait on (reading, and writing where data waits to go out).
    virtual void AddPollFds(std::vector<pollfd>& fds) const = 0;
    // Accepts, reads handshakes and messages, and reports what happened.
    virtual void Service(double now, const WebSocketGateEvents& events) = 0;
    // Sends what is queued, and ends the links that are closed or timed out.
    virtual void Flush(double now, const WebSocketGateEvents& events) = 0;
    virtual size_t linkCount() const = 0;
};

// Null (and the reason) when the address cannot be listened on, or where no gate exists (a page).
std::unique_ptr<WebSocketGate> OpenWebSocketGate(const WebSocketGateConfig& config, Log& log, std::string* error);

}  // namespace smk
