#pragma once
// The room client over ENet. It runs wholly on the thread that calls it (the engine's main
// thread): Pump() services the connection, decodes what arrived and raises the callbacks. A
// malformed message from the server ends the connection with a log line, never a crash.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>

#include "engine/net/rooms/IRoomClient.h"
#include "rooms/client/ClientConnection.h"
#include "rooms/client/RoomMirror.h"
#include "rooms/client/ServerClock.h"
#include "rooms/client/StateOutbox.h"
#include "rooms/protocol/Messages.h"

namespace smk {

class Log;

class EnetRoomClient final : public IRoomClient {
public:
    using Clock = std::function<double()>;  // seconds, monotonic

    // `settings` are the ones ConnectUsingSettings uses. `log` may be null.
    explicit EnetRoomClient(RoomConnectSettings settings = {}, Log* log = nullptr, Clock clock = {});
    ~EnetRoomClient() override;
    EnetRoomClient(const EnetRoomClient&) = delete;
    EnetRoomClient& operator=(const EnetRoomClient&) = delete;

    bool Connect(const RoomConnectSettings& settings) override;
    bool ConnectUsingSettings() override { return Connect(settings_); }
    void Disconnect() override;
    bool IsConnected() const override { return phase_ == Phase::Connected; }
    void SetNickname(const std::string& nickname) override;
    const std::string& Nickname() const override { return nickname_; }
    bool SetLocalPlayerProperties(const Properties& changes) override;
    const Properties& LocalPlayerProperties() const override { return localProperties_; }

    bool JoinLobby() override { return JoinLobby(RoomFilter{}); }
    bool JoinLobby(const RoomFilter& filter) override;
    bool LeaveLobby() override;
    bool InLobby() const override { return inLobby_; }
    const std::vector<RoomInfo>& RoomList() const override { return roomList_; }

    bool CreateRoom(const std::string& name, const RoomOptions& options) override;
    bool JoinRoom(const std::string& name) override;
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) override;
    bool JoinRandomRoom(const RoomFilter& filter) override;
    bool JoinRandomOrCreateRoom(const RoomFilter& filter, const std::string& name, const RoomOptions& options) override;
    bool ReconnectAndRejoin() override;
    bool RejoinRoom() override;
    bool LeaveRoom() override;
    bool InRoom() const override { return mirror_.inRoom(); }
    const RoomInfo* CurrentRoom() const override { return mirror_.room(); }
    std::vector<RoomPlayer> Players() const override { return mirror_.Players(); }
    std::optional<RoomPlayer> FindPlayer(int actorNumber) const override { return mirror_.FindPlayer(actorNumber); }
    int LocalActorNumber() const override { return mirror_.localActor(); }
    int MasterActorNumber() const override { return mirror_.masterActor(); }
    bool SetRoomOpen(bool open) override;
    bool KickPlayer(int actorNumber, bool ban = false) override;
    std::optional<uint32_t> ServerTimeMs() const override { return serverClock_.ServerMs(NowMs()); }
    bool SetRoomVisible(bool visible) override;
    bool SetRoomCustomProperties(const Properties& changes) override;
    bool SetExpectedUsers(const std::vector<std::string>& userIds) override;

    bool LoadSceneForRoom(const std::string& sceneName) override;
    void SetMessageQueueRunning(bool running) override { queueRunning_ = running; }
    bool IsMessageQueueRunning() const override { return queueRunning_; }

    std::optional<NetworkObjectInfo> Instantiate(const std::string& templateName, const Vector3& position,
                                                 const Quaternion& rotation, int group = 0) override;
    bool Destroy(int viewId) override;
    std::optional<NetworkObjectInfo> FindObject(int viewId) const override { return mirror_.FindObject(viewId); }
    std::vector<NetworkObjectInfo> Objects() const override { return mirror_.Objects(); }

    bool SendRpc(int viewId, const std::string& method, RpcTarget target, std::vector<RpcValue> params) override;
    bool SendState(int viewId, std::span<const uint8_t> payload) override;

    void Pump() override;

    // For tests and tools: sends raw bytes as if they were a message (a broken client).
    bool SendRawForTesting(std::span<const uint8_t> bytes);
    // For the soak run: vanishes like a crashed game, without telling the server.
    void VanishForTesting() { conn_.Abandon(); }
    size_t queuedMessages() const { return queue_.size(); }
    uint64_t statesDroppedWhilePaused() const { return statesDropped_; }

private:
    enum class Phase { Disconnected, Connecting, Introducing, Connected };

    bool Send(const wire::ClientMessage& m);
    bool RoomRequest(const wire::ClientMessage& m);
    bool CanAct() const { return IsConnected() && InRoom() && !leaving_; }
    void ServiceNetwork();
    void OnPacket(std::span<const uint8_t> bytes);
    void SendDueStates();
    void DispatchQueue();
    void Dispatch(wire::ServerMessage& m);
    // One per server message: update the room copy, then raise the callback.
    void On(wire::Welcome& m);
    void On(wire::LobbyJoined& m);
    void On(wire::LobbyLeft& m);
    void On(wire::RoomList& m);
    void On(wire::JoinedRoom& m);
    void On(wire::JoinFailed& m);
    void On(wire::LeftRoom& m);
    void On(wire::PlayerEntered& m);
    void On(wire::PlayerLeft& m);
    void On(wire::MasterSwitched& m);
    void On(wire::PlayerRenamed& m);
    void On(wire::RoomProperties& m);
    void On(wire::Instantiated& m);
    void On(wire::Destroyed& m);
    void On(wire::RpcRelay& m);
    void On(wire::StateRelay& m);
    void On(wire::SceneToLoad& m);
    void On(wire::Kicked& m);
    void On(wire::ClockPong& m);
    void On(wire::PlayerPropertiesChanged& m);
    void On(wire::RoomCustomProperties& m);
    void On(wire::PlayerActivity& m);
    void ForgetRoom();
    void Reset(DisconnectCause cause);
    void Fail(const std::string& why);
    void Info(const std::string& line);
    uint32_t NowMs() const;

    RoomConnectSettings settings_;
    Log* log_;
    Clock clock_;
    double epoch_ = 0.0;
    ClientConnection conn_;
    std::string receiveError_;  // the first malformed message of this pump
    Phase phase_ = Phase::Disconnected;
    std::string nickname_;
    std::string userId_;
    Properties localProperties_;
    // This connection's secret, and the room and secret of the seat a dropped connection left,
    // for coming back to it. Never logged.
    wire::Token token_{};
    std::string seatRoom_;
    wire::Token seatToken_{};
    bool rejoinOnConnect_ = false;
    RoomConnectSettings lastSettings_;
    bool inLobby_ = false;
    bool roomRequestPending_ = false;
    bool leaving_ = false;
    std::vector<RoomInfo> roomList_;
    RoomMirror mirror_;
    StateOutbox states_;
    ServerClock serverClock_;
    std::string sceneLoaded_;
    bool queueRunning_ = true;
    std::deque<wire::ServerMessage> queue_;
    uint64_t statesDropped_ = 0;
};

}  // namespace smk
