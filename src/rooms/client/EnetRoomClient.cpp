/*
 * Runs the client's side of a room session, one Pump at a time. Pump reads the network into
 * queue_, sends clock pings and due object states, then dispatches the queued messages, so a
 * paused queue holds back room events without stopping the network. Request methods check the
 * current state and send; true means the request was accepted locally, not that the server agreed.
 * mirror_ holds the local copy of objects and player properties. Disconnect, Fail and a closed
 * connection all end in Reset.
 */
#include "rooms/client/EnetRoomClient.h"


#include "engine/core/Log.h"
#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/NameText.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/ServerCodec.h"

namespace smk {

namespace {
// Bounds the work of one Pump, so a flood of packets cannot hold the frame indefinitely.
constexpr int kMaxEventsPerPump = 4096;
// Messages held while the queue is paused (a scene loading); car states are not held at all.
constexpr size_t kMaxQueuedMessages = 65536;

// A steady clock never jumps when the system time is changed, which the intervals measured here
// depend on.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A None or unlisted code gives no reason, so the phase decides: before the session is established
// it counts as a failed connect, afterwards as a lost connection.
DisconnectCause CauseOf(uint32_t code, bool wasConnecting) {
    switch (static_cast<wire::DisconnectCode>(code)) {
        case wire::DisconnectCode::ProtocolViolation: return DisconnectCause::ProtocolViolation;
        case wire::DisconnectCode::RateLimited: return DisconnectCause::RateLimited;
        case wire::DisconnectCode::ServerShutdown: return DisconnectCause::ServerShutdown;
        case wire::DisconnectCode::VersionMismatch: return DisconnectCause::VersionMismatch;
        case wire::DisconnectCode::ServerFull: return DisconnectCause::ServerFull;
        case wire::DisconnectCode::None: break;
    }
    return wasConnecting ? DisconnectCause::ConnectFailed : DisconnectCause::ConnectionLost;
}

}  // namespace

EnetRoomClient::EnetRoomClient(RoomConnectSettings settings, Log* log, Clock clock)
    : settings_(std::move(settings)), log_(log), clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {
    // Times are counted from this moment. The nickname below is read from settings_ because the
    // parameter has already been moved from.
    epoch_ = clock_();
    nickname_ = wire::CleanName(settings_.nickname, wire::kMaxNicknameBytes);
}

EnetRoomClient::~EnetRoomClient() = default;

void EnetRoomClient::Info(const std::string& line) {
    if (log_) log_->Info(line);
}

uint32_t EnetRoomClient::NowMs() const {
    constexpr double kMsPerSecond = 1000.0;
    // 1.5 seconds gives 1500. Going through 64 bits makes the value wrap to its low 32 bits after
    // about 49.7 days, where a direct cast from double would be undefined.
    return static_cast<uint32_t>(static_cast<uint64_t>((clock_() - epoch_) * kMsPerSecond));
}

bool EnetRoomClient::Connect(const RoomConnectSettings& settings) {
    if (phase_ != Phase::Disconnected) return false;
    // An empty nickname keeps the earlier one, while the user id is replaced on every call.
    if (!settings.nickname.empty()) nickname_ = wire::CleanName(settings.nickname, wire::kMaxNicknameBytes);
    userId_ = wire::CleanName(settings.userId, wire::kMaxNicknameBytes);
    // Kept for ReconnectAndRejoin, which connects again with the same settings.
    lastSettings_ = settings;
    std::string error;
    if (!conn_.Open(settings.address, settings.port, wire::kProtocolVersion, &error)) {
        Info("Room client: " + error);
        return false;
    }
    phase_ = Phase::Connecting;
    return true;
}

void EnetRoomClient::Disconnect() {
    if (phase_ == Phase::Disconnected) return;
    Reset(DisconnectCause::ClientRequest);
}

// The state is cleared before any event fires, so handlers already see the client as disconnected.
// The lobby and room flags are read before they are wiped, because they decide whether leftRoom
// and leftLobby fire ahead of disconnected.
void EnetRoomClient::Reset(DisconnectCause cause) {
    conn_.Close();
    phase_ = Phase::Disconnected;
    queue_.clear();
    serverClock_.Reset();
    const bool wasInLobby = inLobby_;
    inLobby_ = false;
    roomRequestPending_ = false;
    roomList_.clear();
    const bool wasInRoom = InRoom();
    ForgetRoom();
    if (wasInRoom) leftRoom.Invoke();
    if (wasInLobby) leftLobby.Invoke();
    Info(std::string("Room client disconnected: ") + ToText(cause));
    disconnected.Invoke(cause);
}

void EnetRoomClient::Fail(const std::string& why) {
    Info("Room client: dropping the connection: " + why);
    Reset(DisconnectCause::ProtocolViolation);
}

// The message type picks the delivery: State goes unreliably on the state channel, everything else
// reliably on the other. False means that it could not be encoded or that the connection did not
// take it.
bool EnetRoomClient::Send(const wire::ClientMessage& m) {
    auto bytes = wire::EncodeClient(m);
    if (!bytes) return false;
    const bool isState = std::holds_alternative<wire::State>(m);
    return conn_.Send(*bytes, isState ? wire::kStateChannel : wire::kReliableChannel, !isState);
}

bool EnetRoomClient::SendRawForTesting(std::span<const uint8_t> bytes) {
    if (!conn_.Send(bytes, wire::kReliableChannel, true)) return false;
    conn_.Flush();
    return true;
}

void EnetRoomClient::SetNickname(const std::string& nickname) {
    std::string clean = wire::CleanName(nickname, wire::kMaxNicknameBytes);
    if (clean.empty()) return Info("Room client: an empty nickname is refused; keeping '" + nickname_ + "'");
    nickname_ = std::move(clean);
    // Before a connection opens, the name just waits in nickname_ and goes out with Hello.
    if (IsConnected()) Send(wire::SetNickname{nickname_});
}

bool EnetRoomClient::SetLocalPlayerProperties(const Properties& changes) {
    // Merging into a copy leaves the current properties untouched if the change is refused. The
    // cap applies to the merged set: with three keys, changing one and adding another counts as
    // four. Only the changes are sent.
    Properties merged = localProperties_;
    for (const auto& [key, value] : changes) merged[key] = value;
    if (merged.size() > kMaxPlayerProperties) return false;
    // Encoded now, connected or not, so a key or value over its cap is refused at once.
    wire::SetPlayerProperties m{changes};
    if (!wire::EncodeClient(m)) return false;
    localProperties_ = std::move(merged);
    mirror_.SetLocalProperties(localProperties_);
    if (IsConnected() && !changes.empty()) Send(m);
    return true;
}

// inLobby_ is not set here, since a successful send is only a request.
bool EnetRoomClient::JoinLobby(const RoomFilter& filter) {
    if (!IsConnected() || InRoom() || inLobby_ || roomRequestPending_) return false;
    return Send(wire::JoinLobby{filter});
}

bool EnetRoomClient::LeaveLobby() {
    if (!IsConnected() || !inLobby_) return false;
    return Send(wire::LeaveLobby{});
}

// The common gate for creating, joining and rejoining: one request at a time, and none while in a
// room. The pending flag is set only after the send succeeds, so a failed send does not block the
// next try; Reset clears it too.
bool EnetRoomClient::RoomRequest(const wire::ClientMessage& m) {
    if (!IsConnected() || InRoom() || roomRequestPending_) return false;
    if (!Send(m)) return false;
    roomRequestPending_ = true;
    return true;
}

bool EnetRoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return RoomRequest(wire::CreateRoom{name, options});
}

bool EnetRoomClient::JoinRoom(const std::string& name) { return RoomRequest(wire::JoinRoom{name}); }

bool EnetRoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    return RoomRequest(wire::JoinOrCreateRoom{name, options});
}

bool EnetRoomClient::JoinRandomRoom(const RoomFilter& filter) {
    // With false, no room is asked for when none matches, so the name and options stay empty;
    // JoinRandomOrCreateRoom passes true and fills them in.
    return RoomRequest(wire::JoinRandomRoom{filter, false, {}, {}});
}

bool EnetRoomClient::JoinRandomOrCreateRoom(const RoomFilter& filter, const std::string& name,
                                            const RoomOptions& options) {
    return RoomRequest(wire::JoinRandomRoom{filter, true, name, options});
}

// Needs a remembered seat, the room name with its token; LeaveRoom clears the name, so a
// deliberate leave cannot be undone this way.
bool EnetRoomClient::RejoinRoom() {
    if (seatRoom_.empty()) return false;
    return RoomRequest(wire::RejoinRoom{seatRoom_, seatToken_});
}

bool EnetRoomClient::ReconnectAndRejoin() {
    if (seatRoom_.empty() || phase_ != Phase::Disconnected) return false;
    if (!Connect(lastSettings_)) return false;
    // Set only once Connect has started, so a failed start leaves no rejoin waiting for some later
    // connection.
    rejoinOnConnect_ = true;
    return true;
}

bool EnetRoomClient::LeaveRoom() {
    if (!CanAct()) return false;
    if (!Send(wire::LeaveRoom{})) return false;
    seatRoom_.clear();  // left on purpose: there is no seat to come back to
    leaving_ = true;
    // Drops snapshots still waiting to be sent, which belong to the room being left.
    states_.Clear();
    return true;
}

bool EnetRoomClient::SetRoomOpen(bool open) {
    if (!CanAct() || !IsMasterClient()) return false;
    // The message carries both flags, so the current visibility is repeated to change only whether
    // the room is open. SetRoomVisible does the reverse.
    return Send(wire::SetRoomProperties{open, CurrentRoom()->isVisible});
}

bool EnetRoomClient::KickPlayer(int actorNumber, bool ban) {
    // The master cannot kick itself, and the actor must be a player known here.
    if (!CanAct() || !IsMasterClient() || actorNumber == LocalActorNumber() || !FindPlayer(actorNumber)) return false;
    return Send(wire::KickPlayer{actorNumber, ban});
}

bool EnetRoomClient::SetRoomVisible(bool visible) {
    if (!CanAct() || !IsMasterClient()) return false;
    return Send(wire::SetRoomProperties{CurrentRoom()->isOpen, visible});
}

bool EnetRoomClient::SetRoomCustomProperties(const Properties& changes) {
    if (!CanAct() || !IsMasterClient()) return false;
    // Merged only to check the cap; the local room is not changed here, and the server gets just
    // the changes.
    Properties merged = CurrentRoom()->properties;
    for (const auto& [key, value] : changes) merged[key] = value;
    if (merged.size() > kMaxRoomProperties) return false;
    return Send(wire::SetRoomCustomProperties{changes});
}

bool EnetRoomClient::SetExpectedUsers(const std::vector<std::string>& userIds) {
    if (!CanAct() || !IsMasterClient()) return false;
    return Send(wire::SetExpectedUsers{userIds});
}

bool EnetRoomClient::LoadSceneForRoom(const std::string& sceneName) {
    if (!CanAct()) return false;
    if (sceneName == sceneLoaded_) return true;  // already told to load it
    return Send(wire::LoadScene{sceneName});
}

std::optional<NetworkObjectInfo> EnetRoomClient::Instantiate(const std::string& templateName, const Vector3& position,
                                                             const Quaternion& rotation, int group) {
    if (!CanAct()) return std::nullopt;
    // The client picks the view id itself, so the object can be added and announced without
    // waiting for the server. A 0 means no id is to be had, and nothing is sent.
    const int viewId = mirror_.NextViewId();
    if (viewId == 0) return std::nullopt;
    wire::Instantiate m{viewId, templateName, position, rotation, group};
    if (!Send(m)) return std::nullopt;
    // Added only after the send succeeded, so a refused message leaves no object that exists on
    // this side alone.
    NetworkObjectInfo info = mirror_.AddObject(LocalActorNumber(), m);
    objectInstantiated.Invoke(info);
    return info;
}

// Only the owner may destroy an object. It goes from the mirror at once, and its waiting state is
// forgotten so that no snapshot follows the destroy message; the event comes last.
bool EnetRoomClient::Destroy(int viewId) {
    if (!CanAct()) return false;
    auto object = mirror_.FindObject(viewId);
    if (!object || !object->isMine) return false;
    if (!Send(wire::Destroy{viewId})) return false;
    mirror_.RemoveObject(viewId);
    states_.Forget(viewId);
    objectDestroyed.Invoke(*object);
    return true;
}

bool EnetRoomClient::SendRpc(int viewId, const std::string& method, RpcTarget target, std::vector<RpcValue> params) {
    if (!CanAct() || viewId < 1) return false;
    return Send(wire::Rpc{viewId, method, target, std::move(params)});
}

// Stores the snapshot for SendDueStates instead of sending it, so true means accepted, not sent.
bool EnetRoomClient::SendState(int viewId, std::span<const uint8_t> payload) {
    if (!CanAct()) return false;
    auto object = mirror_.FindObject(viewId);
    if (!object || !object->isMine) return false;
    // Checked now rather than at the tick, so the caller learns of a state that cannot be sent.
    if (payload.empty() || payload.size() > kMaxObjectStateBytes) return false;
    states_.Set(viewId, payload);
    return true;
}

// ---- the frame ----

void EnetRoomClient::Pump() {
    ServiceNetwork();
    if (phase_ == Phase::Disconnected) return;
    if (phase_ == Phase::Connected && serverClock_.PingDue(NowMs())) Send(wire::ClockPing{NowMs()});
    SendDueStates();
    DispatchQueue();
    conn_.Flush();
}

void EnetRoomClient::ServiceNetwork() {
    if (!conn_.isOpen()) return;
    receiveError_.clear();
    ClientConnection::Handlers handlers{
        [this] {
            // The transport is open but the session is not yet established; Hello introduces this
            // client with its version, nickname and user id.
            phase_ = Phase::Introducing;
            Send(wire::Hello{wire::kProtocolVersion, nickname_, userId_});
        },
        [this](std::span<const uint8_t> bytes) { OnPacket(bytes); },
    };
    // Introducing counts as connecting too, so a close without a reason right after Hello is
    // reported as ConnectFailed. It is read before Service, whose handlers can change the phase.
    const bool wasConnecting = phase_ == Phase::Connecting || phase_ == Phase::Introducing;
    const auto closed = conn_.Service(handlers, kMaxEventsPerPump);
    // OnPacket only records an error; acting on it waits until Service has returned, because Fail
    // closes the connection that Service is still reading. A recorded error also takes precedence
    // over the server's close code.
    if (!receiveError_.empty()) return Fail(receiveError_);
    if (closed) Reset(CauseOf(*closed, wasConnecting));
}

void EnetRoomClient::OnPacket(std::span<const uint8_t> bytes) {
    // After the first error the rest of this batch is ignored, since the connection is about to be
    // dropped.
    if (!receiveError_.empty()) return;
    std::string error;
    auto m = wire::DecodeServer(bytes, &error);
    if (!m) {
        receiveError_ = "malformed message from the server: " + error;
        return;
    }
    // The clock's answer is read at once: waiting in a paused queue would only blur it.
    if (auto* pong = std::get_if<wire::ClockPong>(&*m)) return serverClock_.OnPong(pong->clientMs, pong->serverMs, NowMs());
    const bool isState = std::holds_alternative<wire::StateRelay>(*m);
    if (isState && !queueRunning_) {
        ++statesDropped_;  // a late snapshot is worth nothing
        return;
    }
    // With 65536 messages already waiting, the next one ends the connection. Dropping it instead
    // would leave a gap in a reliable stream and put the local room out of step.
    if (queue_.size() >= kMaxQueuedMessages) {
        receiveError_ = "too many messages waiting while the queue is paused";
        return;
    }
    queue_.push_back(std::move(*m));
}

void EnetRoomClient::SendDueStates() {
    if (!CanAct()) return;
    // Until the server clock has an estimate, states are stamped with local time.
    const uint32_t stamp = serverClock_.ServerMs(NowMs()).value_or(NowMs());
    for (const auto& s : states_.TakeDue(clock_() - epoch_, stamp)) Send(s);
}

// Messages left by a pause keep their order and wait for a later Pump. The conditions are tested
// again before each message, so a handler's pause or disconnect takes effect at once.
void EnetRoomClient::DispatchQueue() {
    // A handler may pause the queue, disconnect or leave; each message is taken out first.
    while (queueRunning_ && !queue_.empty() && phase_ != Phase::Disconnected) {
        wire::ServerMessage m = std::move(queue_.front());
        queue_.pop_front();
        Dispatch(m);
    }
}

}  // namespace smk
