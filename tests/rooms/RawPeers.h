#pragma once
// Hostile or crowded clients without the client library: one ENet host holding many peers to the
// room server, each sending whatever bytes a test gives it. A peer can be serviced (it reads and
// acknowledges what comes) or only flushed (it sends but never reads, so it never acknowledges).
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/Messages.h"
#include "rooms/protocol/ProtocolLimits.h"

namespace smk::testing {

class RawPeers {
public:
    struct Peer {
        ENetPeer* peer = nullptr;
        bool open = false;
        std::optional<uint32_t> closedWith;
        size_t bytesIn = 0;   // message bytes this peer received
        size_t bytesOut = 0;  // message bytes this peer sent
        std::map<uint8_t, int> received;  // messages received, by type byte
        std::vector<uint8_t> lastFailure;  // the last JoinFailed message's bytes
    };

    RawPeers(uint16_t port, size_t count) : peers_(count) {
        enet_initialize();
        host_ = enet_host_create(nullptr, count, wire::kChannelCount, 0, 0);
        EXPECT_NE(host_, nullptr);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        for (auto& p : peers_) {
            p.peer = enet_host_connect(host_, &a, wire::kChannelCount, wire::kProtocolVersion);
            p.peer->data = &p;
        }
    }
    ~RawPeers() {
        enet_host_destroy(host_);
        enet_deinitialize();
    }
    RawPeers(const RawPeers&) = delete;
    RawPeers& operator=(const RawPeers&) = delete;

    Peer& operator[](size_t i) { return peers_[i]; }
    size_t size() const { return peers_.size(); }
    size_t OpenCount() const {
        size_t n = 0;
        for (const auto& p : peers_) n += p.open && !p.closedWith ? 1 : 0;
        return n;
    }
    size_t ClosedCount() const {
        size_t n = 0;
        for (const auto& p : peers_) n += p.closedWith ? 1 : 0;
        return n;
    }

    // Sends a client message; unreliable ones need no acknowledgement from the server either.
    bool Send(size_t i, const wire::ClientMessage& m, bool reliable = true) {
        auto bytes = wire::EncodeClient(m);
        Peer& p = peers_[i];
        if (!bytes || !p.open || p.closedWith) return false;
        ENetPacket* packet = enet_packet_create(bytes->data(), bytes->size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(p.peer, wire::kReliableChannel, packet) != 0) {
            enet_packet_destroy(packet);
            return false;
        }
        p.bytesOut += bytes->size();
        return true;
    }

    // Reads (and so acknowledges) everything that arrived.
    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            auto* p = static_cast<Peer*>(e.peer->data);
            if (e.type == ENET_EVENT_TYPE_CONNECT) p->open = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) p->closedWith = e.data;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                p->bytesIn += e.packet->dataLength;
                if (e.packet->dataLength > 0) {
                    const uint8_t type = e.packet->data[0];
                    ++p->received[type];
                    if (type == static_cast<uint8_t>(wire::ServerType::JoinFailed))
                        p->lastFailure.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                }
                enet_packet_destroy(e.packet);
            }
        }
    }
    // Sends what is queued without reading anything: the server's data is never acknowledged.
    void FlushOnly() { enet_host_flush(host_); }

    // Services until `done` holds or the deadline passes.
    template <class Done>
    bool ServiceUntil(Done done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < until) {
            Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Every peer connected and introduced (Welcome received).
    bool Introduce(const std::string& nickPrefix) {
        if (!ServiceUntil([&] { return OpenCount() + ClosedCount() == size(); })) return false;
        for (size_t i = 0; i < size(); ++i) Send(i, wire::Hello{wire::kProtocolVersion, nickPrefix + std::to_string(i), ""});
        return ServiceUntil([&] {
            for (const auto& p : peers_)
                if (!p.closedWith && !p.received.count(static_cast<uint8_t>(wire::ServerType::Welcome))) return false;
            return true;
        });
    }

    int Count(size_t i, wire::ServerType t) {
        auto it = peers_[i].received.find(static_cast<uint8_t>(t));
        return it == peers_[i].received.end() ? 0 : it->second;
    }

private:
    ENetHost* host_ = nullptr;
    std::vector<Peer> peers_;
};

// The resident memory of this process (the embedded server runs in it), in bytes.
inline size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace smk::testing
