#pragma once
// One browser connection of the WebSocket gate: first its HTTP upgrade, then WebSocket frames
// (wslay does the framing: masking, fragments, pings and the closing exchange).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rooms/server/SessionLink.h"
#include "rooms/server/WebSocketGate.h"

struct wslay_event_context;

namespace smk {

class Log;

class WebSocketConnection final : public SessionLink {
public:
    WebSocketConnection(int fd, uint32_t host, std::string address, double now, const WebSocketGateConfig& config,
                        Log& log);
    ~WebSocketConnection() override;
    WebSocketConnection(const WebSocketConnection&) = delete;
    WebSocketConnection& operator=(const WebSocketConnection&) = delete;

    void Send(uint8_t channel, std::span<const uint8_t> bytes) override;
    void Close(uint32_t disconnectCode) override;
    void Abort() override { dead_ = true; }
    size_t QueuedBytes() const override;

    // Reads what arrived; reports the upgrade and every whole message.
    void Read(double now, const WebSocketGateEvents& events);
    // Writes what is queued; decides whether the connection has ended.
    void Write(double now);

    int fd() const { return fd_; }
    bool dead() const { return dead_; }
    bool upgraded() const { return ctx_ != nullptr; }
    bool wantsWrite() const;
    uint32_t host() const { return host_; }
    const std::string& address() const { return address_; }

    // wslay's callbacks (through its user data).
    long RecvInto(uint8_t* buf, size_t len);
    long SendFrom(const uint8_t* data, size_t len);
    void OnMessage(uint8_t opcode, const uint8_t* msg, size_t len);

private:
    void ReadHandshake(double now, const WebSocketGateEvents& events);
    bool Upgrade(const std::string& response);

    int fd_;
    uint32_t host_;
    std::string address_;
    double openedAt_;
    const WebSocketGateConfig& config_;
    Log& log_;
    std::string request_;       // the upgrade request while it arrives
    std::vector<uint8_t> early_;  // frames that came with the request
    wslay_event_context* ctx_ = nullptr;
    struct Message {
        std::vector<uint8_t> bytes;
        bool binary;
    };
    std::vector<Message> inbox_;
    bool dead_ = false;
    double closeBy_ = 0.0;  // when a closing link gives up waiting for the other side
};

}  // namespace smk
