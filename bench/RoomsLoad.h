#pragma once
// Load for the room server benchmarks: many players (ENet peers spread over a few client threads)
// in rooms of eight, each sending its car's state at a fixed rate, and every state that comes
// back from the server timed from its send. The same players can instead talk to a raw ENet
// relay that forwards each packet to the other seven of its group without looking at it, the
// yardstick for what the room protocol costs.
#include <enet/enet.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/ServerCodec.h"

namespace smk::bench {

inline int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double ThreadCpuSeconds(std::thread& t) {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(t.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// What a car's state weighs on the wire (vehicle/CarStateCodec.h).
inline constexpr size_t kCarStatePayloadBytes = 69;

struct LoadConfig {
    uint16_t port = 0;
    int players = 8;
    int groupSize = 8;
    int threads = 4;
    double sendHz = 20.0;
    bool raw = false;  // talk to the raw relay: no hello, no room, states as bare packets
};

struct LoadResult {
    uint64_t sent = 0;
    uint64_t received = 0;
    std::vector<uint32_t> latencyUs;
    double Percentile(double p) const {
        if (latencyUs.empty()) return 0.0;
        std::vector<uint32_t> v = latencyUs;
        const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        return v[k];
    }
};

class LoadDriver {
public:
    static constexpr int kRing = 64;  // send times kept per player, by sequence
    static constexpr int64_t kClientTickNs = 500'000;
    static constexpr int kPhases = 97;  // send moments spread over the interval

    explicit LoadDriver(LoadConfig config)
        : config_(config), sendTimes_(static_cast<size_t>(config.players) * kRing) {
        enet_initialize();
    }
    ~LoadDriver() {
        Stop();
        enet_deinitialize();
    }

    void Start() {
        // Players are dealt round the threads, so the eight of a room sit on different threads
        // (and send at unrelated moments) as eight real players would.
        for (int t = 0; t < config_.threads; ++t) {
            auto w = std::make_unique<Worker>();
            for (int id = t; id < config_.players; id += config_.threads)
                w->bots.push_back(Bot{nullptr, id, 0, 0, 0, 0, false});
            workers_.push_back(std::move(w));
        }
        for (auto& w : workers_) w->thread = std::thread([this, worker = w.get()] { Run(*worker); });
    }

    // Everyone connects and joins first; the states start only when all are in, so a heavy load
    // cannot crowd out the last joins.
    // A connection or two lost in the rush of thousands is tolerated (the result counts who got in).
    bool WaitReady(std::chrono::seconds limit) {
        constexpr double kEnough = 0.995;
        const auto until = std::chrono::steady_clock::now() + limit;
        while (ready_.load() < config_.players) {
            if (std::chrono::steady_clock::now() > until) {
                if (ready_.load() < kEnough * config_.players) return false;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        go_ = true;
        return true;
    }
    int ready() const { return ready_.load(); }
    // Players that were cut before they got in and connected again.
    int reconnects() const { return reconnects_.load(); }

    void Measure(bool on) {
        if (on)
            for (auto& w : workers_) w->resetRequested = true;
        measuring_ = on;
    }

    LoadResult Result() const {
        LoadResult r;
        for (auto& w : workers_) {
            r.sent += w->sent;
            r.received += w->received;
            r.latencyUs.insert(r.latencyUs.end(), w->latencyUs.begin(), w->latencyUs.end());
        }
        return r;
    }

    void Stop() {
        stop_ = true;
        for (auto& w : workers_)
            if (w->thread.joinable()) w->thread.join();
    }

private:
    struct Bot {
        ENetPeer* peer;
        int id;
        int actor;
        int viewId;
        uint32_t sequence;
        int64_t nextSendNs;
        bool ready;
    };
    struct Worker {
        std::vector<Bot> bots;
        std::thread thread;
        std::atomic<bool> resetRequested{false};
        bool started = false;
        uint64_t sent = 0;
        uint64_t received = 0;
        std::vector<uint32_t> latencyUs;
    };

    void Send(Bot& b, const wire::ClientMessage& m, bool reliable) {
        auto bytes = wire::EncodeClient(m);
        ENetPacket* p = enet_packet_create(bytes->data(), bytes->size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(b.peer, reliable ? wire::kReliableChannel : wire::kStateChannel, p) != 0)
            enet_packet_destroy(p);
    }

    void BecomeReady(Bot& b) {
        b.ready = true;
        ++ready_;
    }

    void OnReceive(Worker& w, Bot& b, std::span<const uint8_t> bytes, int64_t now) {
        if (config_.raw) {
            auto m = wire::DecodeClient(bytes);
            if (m && std::holds_alternative<wire::State>(*m)) Sample(w, std::get<wire::State>(*m), now);
            return;
        }
        auto m = wire::DecodeServer(bytes);
        if (!m) return;
        if (std::holds_alternative<wire::Welcome>(*m)) {
            Send(b, wire::JoinOrCreateRoom{"bench-" + std::to_string(b.id / config_.groupSize),
                                           RoomOptions{true, true, config_.groupSize}},
                 true);
        } else if (auto* j = std::get_if<wire::JoinedRoom>(&*m)) {
            b.actor = j->localActor;
            b.viewId = b.actor * wire::kViewIdsPerActor + 1;
            Send(b, wire::Instantiate{b.viewId, "Cars/Bench", {}, {}, 0}, true);
            BecomeReady(b);
        } else if (auto* s = std::get_if<wire::StateRelay>(&*m)) {
            Sample(w, s->state, now);
        }
    }

    void Sample(Worker& w, const wire::State& s, int64_t now) {
        if (!measuring_) return;
        if (s.payload.size() < sizeof(int32_t)) return;
        int32_t sender = 0;
        std::memcpy(&sender, s.payload.data(), sizeof sender);
        if (sender < 0 || sender >= config_.players) return;
        const int64_t sentAt = sendTimes_[static_cast<size_t>(sender) * kRing + s.sequence % kRing].load();
        ++w.received;
        if (sentAt > 0 && now > sentAt) w.latencyUs.push_back(static_cast<uint32_t>((now - sentAt) / 1000));
    }

    void SendDue(Worker& w, int64_t now) {
        if (!go_) return;
        const int64_t interval = static_cast<int64_t>(1e9 / config_.sendHz);
        if (!w.started) {
            w.started = true;
            for (Bot& b : w.bots) b.nextSendNs = now + (interval * (b.id % kPhases)) / kPhases;
        }
        for (Bot& b : w.bots) {
            if (!b.ready || b.nextSendNs > now) continue;
            b.nextSendNs = now - b.nextSendNs > interval ? now + interval : b.nextSendNs + interval;
            wire::State s{config_.raw ? b.id + 1 : b.viewId, ++b.sequence, 0, {}};
            // A car state's length, the sender's id in front (the room never reads inside it).
            s.payload.assign(kCarStatePayloadBytes, 0);
            const int32_t id = b.id;
            std::memcpy(s.payload.data(), &id, sizeof id);
            sendTimes_[static_cast<size_t>(b.id) * kRing + b.sequence % kRing].store(NowNs());
            Send(b, s, false);
            if (measuring_) ++w.sent;
        }
    }

    void Run(Worker& w) {
        ENetHost* host = enet_host_create(nullptr, w.bots.size(), wire::kChannelCount, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = config_.port;
        for (Bot& b : w.bots) {
            b.peer = enet_host_connect(host, &a, wire::kChannelCount, 0);
            b.peer->data = &b;
        }
        ENetEvent ev;
        int64_t lastTick = 0;
        while (!stop_) {
            if (w.resetRequested.exchange(false)) {
                w.sent = w.received = 0;
                w.latencyUs.clear();
            }
            // A client thread holds hundreds of players; like the server it works in short ticks,
            // or ENet's passes over its peers would eat the thread.
            uint32_t ready = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(host->socket, &ready, 1);
            const int64_t wait = lastTick + kClientTickNs - NowNs();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            lastTick = NowNs();
            int r = enet_host_service(host, &ev, 0);
            while (r > 0) {
                Bot& b = *static_cast<Bot*>(ev.peer->data);
                if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                    if (config_.raw) BecomeReady(b);
                    else Send(b, wire::Hello{wire::kProtocolVersion, "bot" + std::to_string(b.id), ""}, true);
                } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    OnReceive(w, b, std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength), NowNs());
                    enet_packet_destroy(ev.packet);
                } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT && !b.ready && !stop_) {
                    // Cut while getting in (a burst of thousands of handshakes on one machine can
                    // miss the hello's time): a real game connects again, and so does the bot.
                    ++reconnects_;
                    b.peer = enet_host_connect(host, &a, wire::kChannelCount, 0);
                    if (b.peer) b.peer->data = &b;
                }
                r = enet_host_check_events(host, &ev);
            }
            SendDue(w, NowNs());
            enet_host_flush(host);
        }
        for (Bot& b : w.bots) enet_peer_disconnect_now(b.peer, 0);
        enet_host_destroy(host);
    }

    LoadConfig config_;
    std::vector<std::atomic<int64_t>> sendTimes_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::atomic<int> ready_{0};
    std::atomic<int> reconnects_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> measuring_{false};
    std::atomic<bool> go_{false};
};

// The yardstick: forwards every packet, untouched, to the other members of its group of eight
// (groups by connection order), with the same service loop as the room server.
class RawRelay {
public:
    static constexpr size_t kPeers = 4095;  // as many slots as the room server under test
    explicit RawRelay(int groupSize) : groupSize_(groupSize) { enet_initialize(); }
    ~RawRelay() {
        Stop();
        enet_deinitialize();
    }
    bool Start() {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = 0;
        host_ = enet_host_create(&a, kPeers, wire::kChannelCount, 0, 0);
        if (!host_) return false;
        ENetAddress bound{};
        enet_socket_get_address(host_->socket, &bound);
        port_ = bound.port;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    uint16_t port() const { return port_; }
    double CpuSeconds() { return ThreadCpuSeconds(thread_); }
    // Datagrams sent so far (read across threads: a counter that only grows, good enough to time).
    uint64_t DatagramsOut() const { return host_ ? host_->totalSentPackets : 0; }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (host_) enet_host_destroy(host_);
        host_ = nullptr;
    }

private:
    static constexpr int kMaxRounds = 64;
    static constexpr int kBusyRoundEvents = 128;
    static constexpr uint32_t kIdleWaitMs = 5;
    static constexpr int64_t kTickNs = 1'000'000;  // RoomServerConfig::tickMicros
    void Forward(ENetPeer* from, ENetPacket* in) {
        const size_t group = reinterpret_cast<uintptr_t>(from->data) / static_cast<size_t>(groupSize_);
        ENetPacket* out = nullptr;
        for (ENetPeer* p : groups_[group]) {
            if (p == from) continue;
            if (!out) out = enet_packet_create(in->data, in->dataLength, 0);
            enet_peer_send(p, wire::kStateChannel, out);
        }
        if (out && out->referenceCount == 0) enet_packet_destroy(out);
    }
    void Run() {
        ENetEvent ev;
        int64_t lastTick = 0;
        while (!stop_) {
            // The room server's loop: wait for traffic, then handle it no sooner than a tick after the last time.
            uint32_t ready = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(host_->socket, &ready, kIdleWaitMs);
            const int64_t wait = lastTick + kTickNs - NowNs();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            lastTick = NowNs();
            for (int round = 0; round < kMaxRounds; ++round) {
                if (enet_host_service(host_, &ev, 0) <= 0) break;
                int handled = 0;
                do {
                    ++handled;
                    if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                        const size_t index = next_++;
                        ev.peer->data = reinterpret_cast<void*>(index);
                        groups_.resize(index / static_cast<size_t>(groupSize_) + 1);
                        groups_[index / static_cast<size_t>(groupSize_)].push_back(ev.peer);
                    } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                        Forward(ev.peer, ev.packet);
                        enet_packet_destroy(ev.packet);
                    }
                } while (enet_host_check_events(host_, &ev) > 0);
                if (handled < kBusyRoundEvents) break;  // as the room server: another pass only after a busy one
            }
            enet_host_flush(host_);
        }
    }

    int groupSize_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    size_t next_ = 0;
    std::vector<std::vector<ENetPeer*>> groups_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace smk::bench
