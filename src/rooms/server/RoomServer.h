#pragma once
// The room server on ENet (UDP), and for browsers on WebSocket (TCP): accepts connections, checks every message (size, rate, format)
// before RoomRules sees it, and disconnects a peer that breaks the protocol, with a log line,
// without disturbing anyone else. One thread runs it; nothing here is shared between threads
// except the stats snapshot.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "rooms/server/RoomRules.h"
#include "rooms/server/RoomServerConfig.h"
#include "rooms/server/ServerOutbox.h"
#include "rooms/server/WebSocketGate.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetPacket ENetPacket;

namespace smk {

class Log;
struct ServerSession;

struct RoomServerStats {
    size_t clients = 0;
    size_t rooms = 0;
    size_t buffered = 0;  // objects and calls kept for later players, all rooms
    size_t objects = 0;
    uint64_t messagesIn = 0;
    uint64_t packetsOut = 0;
    uint64_t peersDropped = 0;  // disconnected for breaking the protocol or the rate cap
    // UDP datagrams through the socket (ENet bundles several messages to one peer into one).
    uint64_t datagramsIn = 0;
    uint64_t datagramsOut = 0;
};

class RoomServer {
public:
    RoomServer(RoomServerConfig config, Log& log);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the address and port; false (and the reason) when that fails.
    bool Start(std::string* error = nullptr);
    bool running() const { return host_ != nullptr; }
    // The port actually bound (the free one picked when the config asked for 0).
    uint16_t port() const { return port_; }
    // The WebSocket port bound (0 when the server takes no WebSockets).
    uint16_t websocketPort() const { return gate_ ? gate_->port() : 0; }

    // Waits up to `timeoutMs` for traffic, then (no sooner than a tick after the last time)
    // handles what arrived, and sends.
    void ServiceOnce(uint32_t timeoutMs);
    // Services until `stop` turns true, then shuts down.
    void Run(const std::atomic<bool>& stop);
    // Tells every client the server is going, lets that reach them briefly, and closes the socket.
    void Shutdown();

    // A snapshot refreshed a few times a second; safe to read from any thread.
    RoomServerStats Stats() const;
    const RoomRules& rules() const { return rules_; }

private:
    void OnConnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, ENetPacket* packet);
    void OnDisconnect(ENetPeer* peer);
    // A browser's connection: the same session, checks and rules as an ENet peer's.
    void OnLinkOpened(SessionLink& link, uint32_t host, const std::string& address);
    void OnLinkReceived(SessionLink& link, std::span<const uint8_t> bytes, bool binary);
    void OnLinkClosed(SessionLink& link);
    ServerSession& Admit(ENetPeer* peer, SessionLink* link, uint32_t host, std::string address);
    void HandleMessage(ServerSession& s, std::span<const uint8_t> bytes);
    void WaitForTraffic(uint32_t timeoutMs);
    bool OpenGate(std::string* error);
    void Drop(ServerSession& s, wire::DisconnectCode code, const std::string& reason);
    // Cuts peers whose unacknowledged data passed the cap.
    void CutNonReaders();
    // Removes the session's bookkeeping; the peer is then no longer ours.
    void Forget(ServerSession& s);
    void Housekeeping(bool force);
    double Now() const;

    RoomServerConfig config_;
    Log& log_;
    ServerOutbox out_;
    ENetHost* host_ = nullptr;
    std::unique_ptr<WebSocketGate> gate_;
    WebSocketGateEvents gateEvents_;
    uint16_t port_ = 0;
    uint32_t nextSessionId_ = 1;
    std::unordered_map<uint32_t, std::unique_ptr<ServerSession>> sessions_;
    std::unordered_map<uint32_t, size_t> perAddress_;  // connections per IPv4 address
    RoomRules rules_;
    double lastHousekeeping_ = 0.0;
    double lastLobbyFlush_ = 0.0;
    double lastTick_ = 0.0;
    uint64_t messagesIn_ = 0;
    uint64_t peersDropped_ = 0;
    mutable std::mutex statsMutex_;
    RoomServerStats stats_;
};

}  // namespace smk
