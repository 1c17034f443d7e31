/*
 * Connects the network to the room rules: ENet peers and the links of an optional gate share one
 * session table, and the rules never see which of the two a session uses. Each tick drains the
 * sockets, does the timed work, then flushes what the rules sent. An incoming message passes the
 * size cap, the rate limit and the quick state relay before anything is decoded. A session usually
 * ends in two steps: Drop takes it out of its room and marks it closing, and Forget frees it once
 * the disconnect is reported. Only the published statistics are guarded by a mutex.
 */
#include "rooms/server/RoomServer.h"

#include <enet/enet.h>

#include <chrono>
#include <span>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/server/ServerSession.h"

namespace smk {

namespace {
// Bounds one tick's draining, so that steady traffic cannot hold off the gate, the housekeeping
// and the final flush.
constexpr int kMaxServiceRounds = 64;
constexpr int kBusyRoundEvents = 128;
constexpr double kHousekeepingSeconds = 0.1;
constexpr double kShutdownGraceSeconds = 0.5;
constexpr uint32_t kShutdownPollMs = 10;
// ENet refuses anything bigger before reassembling it, so a hostile fragment header cannot make
// the server reserve megabytes; our own cap, lower still, is checked on every packet.
constexpr size_t kEnetMaxPacketBytes = 64 * 1024;
// Caps what ENet buffers for one peer while received data waits to be delivered, such as packets
// behind a missing one.
constexpr size_t kEnetMaxWaitingBytes = 256 * 1024;
constexpr int kSocketBufferBytes = 1024 * 1024;
// ENet gives up on a peer whose reliable data stays unacknowledged: after 5 s at the earliest, if
// the resend timeout has by then grown to 32 times its start, and after 15 s in any case.
constexpr uint32_t kPeerTimeoutLimit = 32;
constexpr uint32_t kPeerTimeoutMinMs = 5000;
constexpr uint32_t kPeerTimeoutMaxMs = 15000;

std::string PeerAddress(const ENetPeer* peer) {
    char host[64] = {};
    enet_address_get_host_ip(&peer->address, host, sizeof host);
    return std::string(host) + ":" + std::to_string(peer->address.port);
}

std::string Who(const ServerSession& s) { return "client #" + std::to_string(s.id) + " (" + s.address + ")"; }

// Reliable data ENet holds for a peer: queued to go out, or sent and not yet acknowledged.
size_t QueuedBytes(ENetPeer* peer) {
    size_t n = 0;
    for (ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands}) {
        for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
            // An ENet command begins with its list node, so a pointer to the node is also a
            // pointer to the command.
            const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(it);
            // Commands without a packet carry no payload. Fragments of one packet all point to it,
            // so each adds its own length: three fragments of 1000 bytes count as 3000, where the
            // packet's length would count 9000.
            if (command->packet) n += command->fragmentLength;
        }
    }
    return n;
}
}  // namespace

// rules_ keeps references to config_ and out_, so both must be declared before it, and it must be
// given config_, not the parameter that was moved from.
RoomServer::RoomServer(RoomServerConfig config, Log& log)
    : config_(std::move(config)), log_(log), out_(log), rules_(config_, log, out_, Now()) {
    enet_initialize();
    // The callbacks capture this, so the server must stay at one address while the gate can call
    // them.
    gateEvents_.opened = [this](SessionLink& l, uint32_t host, const std::string& a) { OnLinkOpened(l, host, a); };
    gateEvents_.received = [this](SessionLink& l, std::span<const uint8_t> b, bool bin) { OnLinkReceived(l, b, bin); };
    gateEvents_.closed = [this](SessionLink& l) { OnLinkClosed(l); };
}

// Shutdown still uses the ENet host, so the library may be released only after it.
RoomServer::~RoomServer() {
    Shutdown();
    enet_deinitialize();
}

// Does nothing when already listening. Every failure leaves host_ null, so a later call can try
// again; `error` may be null.
bool RoomServer::Start(std::string* error) {
    if (host_) return true;
    ENetAddress address{};
    address.port = config_.port;
    // An empty address listens on all interfaces. Anything else is tried as a literal IP first,
    // and looked up as a name only when that fails.
    if (config_.address.empty() || config_.address == "0.0.0.0") {
        address.host = ENET_HOST_ANY;
    } else if (enet_address_set_host_ip(&address, config_.address.c_str()) != 0 &&
               enet_address_set_host(&address, config_.address.c_str()) != 0) {
        if (error) *error = "cannot resolve address " + config_.address;
        return false;
    }
    // The two zeros leave the incoming and outgoing bandwidth unlimited.
    host_ = enet_host_create(&address, config_.maxClients, wire::kChannelCount, 0, 0);
    if (!host_) {
        if (error) *error = "cannot listen on " + config_.address + ":" + std::to_string(config_.port);
        return false;
    }
    host_->maximumPacketSize = kEnetMaxPacketBytes;
    // A burst of connections arrives faster than one tick takes them: room in the socket keeps
    // the handshakes from being dropped (the system may cap the size lower).
    if (kSocketBufferBytes > 0) enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    if (kSocketBufferBytes > 0) enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    host_->maximumWaitingData = kEnetMaxWaitingBytes;
    ENetAddress bound{};
    // With port 0 the system picks a free one, so the socket is asked which it got; the configured
    // number is only the fallback.
    port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : config_.port;
    // A negative port means no gate. If the gate cannot open, the ENet host goes too, so the
    // server never runs with half of what was configured.
    if (config_.websocketPort >= 0 && !OpenGate(error)) {
        enet_host_destroy(host_);
        host_ = nullptr;
        return false;
    }
    log_.Info("Room server listening on " + config_.address + ":" + std::to_string(port_));
    return true;
}

// Seconds on a clock that does not jump when the system time is set. Its zero point is arbitrary,
// so only differences between two readings mean anything.
double RoomServer::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RoomServer::ServiceOnce(uint32_t timeoutMs) {
    if (!host_) return;
    WaitForTraffic(timeoutMs);
    // Traffic is handled in ticks: each of ENet's passes over the peers costs about the same
    // however much it carries, so waking for every datagram would spend the core on the passes.
    const double tick = config_.tickMicros * 1e-6;
    // With a tick of 2000 microseconds and the last one begun 0.5 ms ago, this sleeps 1.5 ms;
    // after a longer pause it is negative and there is no sleep.
    const double wait = lastTick_ + tick - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Read again after the sleep, so a late tick moves the next ones back instead of causing a
    // burst to catch up.
    lastTick_ = Now();
    ENetEvent event;
    for (int round = 0; round < kMaxServiceRounds; ++round) {
        if (enet_host_service(host_, &event, 0) <= 0) break;
        int handled = 0;
        // The service call returns only the first event; the loop takes the others it already
        // queued, without going back to the socket.
        do {
            ++handled;
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
                case ENET_EVENT_TYPE_RECEIVE:
                    OnReceive(event.peer, event.packet);
                    // A received packet belongs to the caller. The handlers see a view into it, so
                    // whatever they keep must be copied before this.
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
                case ENET_EVENT_TYPE_NONE: break;
            }
        } while (enet_host_check_events(host_, &event) > 0);
        // Each service call walks every peer twice: another one is worth it only when this one
        // was busy enough that more may wait in the socket; the rest waits a tick.
        if (handled < kBusyRoundEvents) break;
    }
    // The gate's input comes before the housekeeping and both flushes after it, so replies and
    // lobby changes from this tick leave in this tick.
    if (gate_) gate_->Service(Now(), gateEvents_);
    Housekeeping(false);
    if (gate_) gate_->Flush(Now(), gateEvents_);
    enet_host_flush(host_);
}

// `stop` is read once per tick, and relaxed order is enough because no other data is handed over
// with it. The shutdown runs on this same thread.
void RoomServer::Run(const std::atomic<bool>& stop) {
    constexpr uint32_t kIdleWaitMs = 5;
    while (!stop.load(std::memory_order_relaxed)) ServiceOnce(kIdleWaitMs);
    Shutdown();
}

void RoomServer::OnConnect(ENetPeer* peer) {
    Admit(peer, nullptr, peer->address.host, PeerAddress(peer));
    enet_peer_timeout(peer, kPeerTimeoutLimit, kPeerTimeoutMinMs, kPeerTimeoutMaxMs);
}

// Takes either a peer or a link, the other being null. With a limit of 4 the fifth connection from
// a host is dropped at once, so the returned session may already be closing; it stays in the table
// and in the count until Forget. A limit of 0 refuses nobody but still counts.
ServerSession& RoomServer::Admit(ENetPeer* peer, SessionLink* link, uint32_t host, std::string address) {
    auto session = std::make_unique<ServerSession>(
        nextSessionId_++, peer,
        RateLimiter(config_.messagesPerSecond, config_.messageBurst, config_.bytesPerSecond, config_.byteBurst),
        Allowance(config_.replyBytesPerSecond, config_.replyByteBurst),
        Allowance(config_.roomEntriesPerSecond, config_.roomEntryBurst),
        Allowance(config_.lobbyListsPerSecond, config_.lobbyListBurst), Now());
    session->host = host;
    session->address = std::move(address);
    session->link = link;
    // A raw pointer back to the session: it holds because the table owns each session through a
    // unique_ptr, and Forget clears it before the session dies.
    if (peer) peer->data = session.get();
    if (link) link->user = session.get();
    log_.Info("Room server: " + Who(*session) + " connected");
    ServerSession& s = *session;
    sessions_.emplace(session->id, std::move(session));
    // One address must not hold every slot, whichever way its players came in.
    if (++perAddress_[host] > config_.maxConnectionsPerAddress && config_.maxConnectionsPerAddress > 0)
        Drop(s, wire::DisconnectCode::ServerFull, "too many connections from its address");
    return s;
}

// Destroys the session, so `s` must not be used afterwards, nor may this be called while iterating
// over sessions_. The back pointers are cleared first, so a late event finds null.
void RoomServer::Forget(ServerSession& s) {
    if (s.peer) s.peer->data = nullptr;
    if (s.link) s.link->user = nullptr;
    auto it = perAddress_.find(s.host);
    // The last connection of a host removes its entry, or the map would grow with every host ever
    // seen.
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
    sessions_.erase(s.id);
}

void RoomServer::OnReceive(ENetPeer* peer, ENetPacket* packet) {
    auto* s = static_cast<ServerSession*>(peer->data);
    if (!s || s->closing) return;
    ++messagesIn_;
    HandleMessage(*s, std::span<const uint8_t>(packet->data, packet->dataLength));
}

void RoomServer::HandleMessage(ServerSession& session, std::span<const uint8_t> bytes) {
    ServerSession* s = &session;
    const size_t size = bytes.size();
    if (size > wire::kMaxMessageBytes)
        return Drop(*s, wire::DisconnectCode::ProtocolViolation, "message of " + std::to_string(size) + " bytes");
    // The rules measure their own allowances against this time, so it must be set before they run.
    s->now = Now();
    // Charged before any parsing, so relayed states and malformed messages use up the allowance
    // too.
    if (!s->limiter.Take(size, s->now)) return Drop(*s, wire::DisconnectCode::RateLimited, "sending too fast");
    if (rules_.RelayState(*s, bytes)) return;
    // A hello of another version may lay out its other fields differently: its version alone
    // decides, so an old client hears "version mismatch" rather than "malformed".
    constexpr size_t kHelloVersionBytes = 3;
    if (!s->introduced && size >= kHelloVersionBytes && bytes[0] == static_cast<uint8_t>(wire::ClientType::Hello)) {
        // The version follows the type byte, low byte first: bytes 2 and 1 give 2 + 256 = 258.
        const uint16_t version = static_cast<uint16_t>(bytes[1] | (bytes[2] << 8));
        if (version != wire::kProtocolVersion)
            return Drop(*s, wire::DisconnectCode::VersionMismatch,
                        "protocol version " + std::to_string(version) + " instead of " +
                            std::to_string(wire::kProtocolVersion));
    }
    std::string error;
    auto message = wire::DecodeClient(bytes, &error);
    if (!message) return Drop(*s, wire::DisconnectCode::ProtocolViolation, "malformed message: " + error);
    const auto outcome = rules_.Handle(*s, *message);
    // The rules only report that a client has to go; the disconnect happens here, once they have
    // returned.
    if (!outcome.keep) Drop(*s, outcome.code, outcome.reason);
}

// A lost connection goes through Dropped, which may keep the player's seat for a rejoin, while
// Drop makes the player leave for good. A closing session has already left, so it is only
// forgotten.
void RoomServer::OnDisconnect(ENetPeer* peer) {
    auto* s = static_cast<ServerSession*>(peer->data);
    if (!s) return;
    if (!s->closing) {
        rules_.Dropped(*s, Now());
        log_.Info("Room server: " + Who(*s) + " disconnected");
    }
    Forget(*s);
}

void RoomServer::CutNonReaders() {
    // Collected first and cut afterwards, because Forget erases from the table this loop walks.
    std::vector<ServerSession*> stuck;
    for (auto& [id, s] : sessions_) {
        if (s->link) {
            if (s->link->QueuedBytes() > config_.maxQueuedBytesPerPeer) {
                log_.Warning("Room server: disconnecting " + Who(*s) + ": not taking its data");
                stuck.push_back(s.get());
            }
            continue;
        }
        // A peer that acknowledges keeps its reliable window open and its queue short; only one
        // whose window is full is worth walking the queue of (cheap to skip under heavy state traffic).
        if (s->peer->reliableDataInTransit < s->peer->windowSize) continue;
        const size_t queued = QueuedBytes(s->peer);
        if (queued > config_.maxQueuedBytesPerPeer) {
            log_.Warning("Room server: disconnecting " + Who(*s) + ": not taking its data (" + std::to_string(queued) +
                         " bytes queued)");
            stuck.push_back(s.get());
        }
    }
    for (ServerSession* s : stuck) {
        // A peer that does not acknowledge would keep its queue until it times out: let it go now.
        ++peersDropped_;
        if (!s->closing) rules_.Leave(*s);
        // Copied out because Forget destroys the session that holds them. An immediate ENet
        // disconnect raises no event on this side, so nothing else would free it later.
        ENetPeer* peer = s->peer;
        SessionLink* link = s->link;
        Forget(*s);
        if (link) link->Abort();
        else enet_peer_disconnect_now(peer, static_cast<uint32_t>(wire::DisconnectCode::RateLimited));
    }
}

// Leaves the session in the table, so it can be called while looping over sessions_. The code
// travels to the client as the reason for the disconnect.
void RoomServer::Drop(ServerSession& s, wire::DisconnectCode code, const std::string& reason) {
    log_.Warning("Room server: disconnecting " + Who(s) + ": " + reason);
    ++peersDropped_;
    rules_.Leave(s);
    s.closing = true;
    if (s.link) s.link->Close(static_cast<uint32_t>(code));
    else enet_peer_disconnect(s.peer, static_cast<uint32_t>(code));
}

void RoomServer::Housekeeping(bool force) {
    const double now = Now();
    // The lobby has its own interval, apart from the housekeeping below. Dividing by 1000.0 keeps
    // the fraction: 250 ms becomes 0.25 s.
    if (force || now - lastLobbyFlush_ >= config_.lobbyUpdateIntervalMs / 1000.0) {
        lastLobbyFlush_ = now;
        rules_.FlushLobby(now);
        rules_.FlushPlayerProperties();
    }
    if (!force && now - lastHousekeeping_ < kHousekeepingSeconds) return;
    lastHousekeeping_ = now;
    CutNonReaders();
    rules_.ExpireTtls(now);
    const double helloLimit = config_.helloTimeoutMs / 1000.0;
    for (auto& [id, s] : sessions_) {
        // Closing sessions are skipped, or one still waiting for its disconnect would be dropped
        // again on each pass.
        if (!s->introduced && !s->closing && now - s->connectedAt > helloLimit)
            Drop(*s, wire::DisconnectCode::ProtocolViolation, "no hello in time");
    }
    RoomServerStats st;
    st.clients = sessions_.size();
    st.rooms = rules_.roomCount();
    st.buffered = rules_.bufferedTotal();
    st.objects = rules_.objectTotal();
    st.messagesIn = messagesIn_;
    st.packetsOut = out_.packetsSent();
    st.peersDropped = peersDropped_;
    // Shutdown runs a last pass after the host is destroyed.
    if (host_) {
        st.datagramsIn = host_->totalReceivedPackets;
        st.datagramsOut = host_->totalSentPackets;
    }
    // The figures are gathered before locking, so a reader on another thread waits only for the
    // copy.
    std::lock_guard lock(statsMutex_);
    stats_ = st;
}

RoomServerStats RoomServer::Stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

// Safe to repeat: Run calls it and the destructor calls it again, finding host_ null. Players
// leave outright here, and no seat is kept.
void RoomServer::Shutdown() {
    if (!host_) return;
    for (auto& [id, s] : sessions_) {
        rules_.Leave(*s);
        s->closing = true;
        if (s->link) s->link->Close(static_cast<uint32_t>(wire::DisconnectCode::ServerShutdown));
        else enet_peer_disconnect(s->peer, static_cast<uint32_t>(wire::DisconnectCode::ServerShutdown));
    }
    const double until = Now() + kShutdownGraceSeconds;
    ENetEvent event;
    // Gives clients up to half a second to confirm the disconnect, and ends early once every
    // session is gone.
    while (!sessions_.empty() && Now() < until) {
        if (gate_) {
            gate_->Service(Now(), gateEvents_);
            gate_->Flush(Now(), gateEvents_);
        }
        if (enet_host_service(host_, &event, kShutdownPollMs) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) OnDisconnect(event.peer);
        // Messages arriving now are not handled, but their packets must still be freed.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    // Whoever has not answered is cut without notice. The pointers to the sessions are cleared
    // before the sessions are destroyed.
    for (auto& [id, s] : sessions_) {
        if (s->link) s->link->user = nullptr;
        if (!s->peer) continue;
        s->peer->data = nullptr;
        enet_peer_reset(s->peer);
    }
    sessions_.clear();
    gate_.reset();
    perAddress_.clear();
    enet_host_destroy(host_);
    host_ = nullptr;
    // Forced, so that the last published statistics show no clients, whenever the previous pass
    // was.
    Housekeeping(true);
    log_.Info("Room server stopped");
}

}  // namespace smk
