/*
 * Plays the room client without a network: calls are noted in public fields and answered at once
 * with fixed or preset results. Accepting a request does not move the client on; the test sets
 * connected_, inRoom, room and players itself and raises the matching callbacks. Only Disconnect()
 * and LeaveRoom() change that state on their own. JoinedRoomClient is the same fake with the state
 * of a joined room set from the start.
 */
#pragma once
// A room client for unit tests that records what the game asks of it and lets the test raise the
// server's answers through the real callbacks; and the same client already inside a room.
#include <optional>
#include <string>
#include <vector>

#include "engine/net/rooms/IRoomClient.h"

namespace smk::test {

class FakeRoomClient : public IRoomClient {
public:
    // One SendRpc call with its arguments as given, kept whether or not the client was in a room.
    struct Sent {
        int viewId;
        std::string method;
        RpcTarget target;
        std::vector<RpcValue> params;
    };
    bool connected_ = false;
    bool inRoom = false;
    // The answer to connect, lobby and join-by-name requests. Connects and joins are noted before
    // it is returned, so refused ones are counted too.
    bool acceptRequests = true;
    int connects = 0;
    int disconnects = 0;
    std::vector<std::string> joinOrCreate;
    std::vector<RoomOptions> joinOrCreateOptions;
    std::vector<std::string> joins;
    std::vector<std::string> scenesAsked;
    std::vector<Sent> sent;
    std::vector<RoomPlayer> players;
    RoomInfo room;
    int localActor = 1;
    int masterActor = 1;

    // The comma counts the call first and then returns acceptRequests. True means only that the
    // request was taken; connected_ stays false until the test sets it.
    bool Connect(const RoomConnectSettings&) override { return ++connects, acceptRequests; }
    bool ConnectUsingSettings() override { return ++connects, acceptRequests; }
    // Leaves inRoom as it is, so a test that also wants the client out of the room clears that
    // itself.
    void Disconnect() override {
        ++disconnects;
        connected_ = false;
    }
    bool IsConnected() const override { return connected_; }
    void SetNickname(const std::string& n) override { nick_ = n; }
    const std::string& Nickname() const override { return nick_; }
    bool SetLocalPlayerProperties(const Properties& changes) override {
        // Merges the changes: a key already there gets the new value, and keys not named keep
        // theirs.
        for (const auto& [key, value] : changes) properties_[key] = value;
        return true;
    }
    const Properties& LocalPlayerProperties() const override { return properties_; }
    bool JoinLobby() override { return acceptRequests; }
    bool JoinLobby(const RoomFilter&) override { return acceptRequests; }
    // Refused whatever acceptRequests says, and without a record, as are the other calls here that
    // simply return false.
    bool JoinRandomRoom(const RoomFilter&) override { return false; }
    bool JoinRandomOrCreateRoom(const RoomFilter&, const std::string&, const RoomOptions&) override { return false; }
    bool ReconnectAndRejoin() override { return false; }
    bool RejoinRoom() override { return false; }
    bool SetRoomCustomProperties(const Properties&) override { return false; }
    bool SetExpectedUsers(const std::vector<std::string>&) override { return false; }
    bool LeaveLobby() override { return acceptRequests; }
    // Worked out from the two flags, so a connected client outside a room counts as in the lobby
    // even without a JoinLobby() call.
    bool InLobby() const override { return connected_ && !inRoom; }
    const std::vector<RoomInfo>& RoomList() const override { return list_; }
    bool CreateRoom(const std::string&, const RoomOptions&) override { return false; }
    bool JoinRoom(const std::string& name) override {
        joins.push_back(name);
        return acceptRequests;
    }
    // Name and options go into two lists in step, so the same index in both belongs to one
    // request.
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) override {
        joinOrCreate.push_back(name);
        joinOrCreateOptions.push_back(options);
        return acceptRequests;
    }
    bool LeaveRoom() override { return inRoom = false, true; }
    bool InRoom() const override { return inRoom; }
    // Points at the member itself, so changes the test makes to room show through a pointer
    // already handed out.
    const RoomInfo* CurrentRoom() const override { return inRoom ? &room : nullptr; }
    std::vector<RoomPlayer> Players() const override { return players; }
    // Searches players whether or not the client is in a room and returns a copy.
    std::optional<RoomPlayer> FindPlayer(int actor) const override {
        for (const auto& p : players)
            if (p.actorNumber == actor) return p;
        return std::nullopt;
    }
    // Both actor numbers read 0 outside a room, whatever the fields hold.
    int LocalActorNumber() const override { return inRoom ? localActor : 0; }
    int MasterActorNumber() const override { return inRoom ? masterActor : 0; }
    bool SetRoomOpen(bool) override { return false; }
    bool SetRoomVisible(bool) override { return false; }
    bool KickPlayer(int, bool) override { return false; }
    std::optional<uint32_t> ServerTimeMs() const override { return std::nullopt; }
    // Only notes the name and loads nothing; it reports success outside a room too.
    bool LoadSceneForRoom(const std::string& scene) override {
        scenesAsked.push_back(scene);
        return true;
    }
    void SetMessageQueueRunning(bool) override {}
    bool IsMessageQueueRunning() const override { return true; }
    std::optional<NetworkObjectInfo> Instantiate(const std::string&, const Vector3&, const Quaternion&, int) override {
        return std::nullopt;
    }
    bool Destroy(int) override { return false; }
    std::optional<NetworkObjectInfo> FindObject(int) const override { return std::nullopt; }
    std::vector<NetworkObjectInfo> Objects() const override { return {}; }
    // The call is recorded first, so a test can see one made outside a room even though the caller
    // gets false.
    bool SendRpc(int viewId, const std::string& method, RpcTarget target, std::vector<RpcValue> params) override {
        sent.push_back({viewId, method, target, std::move(params)});
        return inRoom;
    }
    bool SendState(int, std::span<const uint8_t>) override { return false; }
    // Delivers nothing: callbacks come only when the test raises them.
    void Pump() override {}

private:
    std::string nick_;
    Properties properties_;
    std::vector<RoomInfo> list_;
};

// The fake already connected and inside its room (the local player actor 1 and the master), turning
// down any new connect, lobby or join request: for components that only read the room they drive
// in and send their calls into it.
class JoinedRoomClient : public FakeRoomClient {
public:
    // The flags belong to the base class, so they are set in the body and not in an initialiser
    // list. players and room keep their defaults, and a test that needs others in the room fills
    // them in.
    JoinedRoomClient() {
        connected_ = true;
        inRoom = true;
        acceptRequests = false;
    }
};

}  // namespace smk::test
