#pragma once
// What the room server does with each client message: the lobby and its room list, atomic room
// membership, actor numbers and the master client, networked objects and who may touch them,
// remote calls stamped with their sender, buffered events for players who join later, and the
// scene of the room. It knows nothing of the transport; RoomServer feeds it decoded messages.
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rooms/protocol/Messages.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/server/RoomLobby.h"
#include "rooms/server/RoomRelay.h"
#include "rooms/server/RoomServerConfig.h"
#include "rooms/server/RuleOutcome.h"
#include "rooms/server/ServerOutbox.h"
#include "rooms/server/ServerRoom.h"

namespace smk {

class Log;
struct ServerSession;

class RoomRules {
public:
    using Outcome = RuleOutcome;

    // `startedAt`: the server's clock (seconds) when it started; its ClockPong counts from there.
    RoomRules(const RoomServerConfig& config, Log& log, ServerOutbox& out, double startedAt);

    Outcome Handle(ServerSession& s, wire::ClientMessage& m);
    // The hot path: a car state from a member, read straight off the wire and relayed. False when
    // the bytes are anything else (they then take the decoded way, with its checks and refusals).
    bool RelayState(ServerSession& s, std::span<const uint8_t> bytes);
    // The session is going away: it leaves its room and the lobby.
    void Leave(ServerSession& s);
    // The session's connection dropped: in a room that keeps dropped players it waits there as
    // absent (its seat, objects and calls kept) for the room's player time-to-live; otherwise Leave.
    void Dropped(ServerSession& s, double now);
    // Absent players whose time ran out leave; empty rooms whose time ran out go.
    void ExpireTtls(double now);
    // Sends the room list changes gathered since the last flush, and the whole lists that waited.
    void FlushLobby(double now);
    // Tells the members of each room the properties its players changed since the last flush.
    void FlushPlayerProperties();

    size_t roomCount() const { return rooms_.size(); }
    size_t bufferedTotal() const;
    size_t objectTotal() const;
    const ServerRoom* FindRoom(const std::string& name) const;

private:
    Outcome OnHello(ServerSession& s, const wire::Hello& m);
    void OnNickname(ServerSession& s, const wire::SetNickname& m);
    void OnJoinLobby(ServerSession& s, const wire::JoinLobby& m);
    void OnLeaveLobby(ServerSession& s);
    void OnRoomRequest(ServerSession& s, RoomOperation op, const std::string& name, const RoomOptions& options);
    void OnRoomProperties(ServerSession& s, const wire::SetRoomProperties& m);
    void OnKick(ServerSession& s, const wire::KickPlayer& m);
    void OnPlayerProperties(ServerSession& s, const wire::SetPlayerProperties& m);
    void OnJoinRandom(ServerSession& s, const wire::JoinRandomRoom& m);
    void OnRoomCustomProperties(ServerSession& s, const wire::SetRoomCustomProperties& m);
    void OnExpectedUsers(ServerSession& s, const wire::SetExpectedUsers& m);
    void OnRejoin(ServerSession& s, const wire::RejoinRoom& m);
    // The room's entry rules for this player (ban, closed, full, too soon); empty when it may enter.
    std::optional<JoinFailReason> EntryRefusal(ServerSession& s, const ServerRoom& room);
    bool TooSoon(ServerSession& s);
    std::string FreeRoomName();
    // Tells the present members that the master changed, when it did.
    void TellMasterIfChanged(ServerRoom& room, int masterBefore);
    void ForgetPropertyChange(ServerSession& s);
    uint32_t ClockMs(double now) const;

    ServerRoom* MakeRoom(const std::string& name, const RoomOptions& options);
    void EnterRoom(ServerSession& s, ServerRoom& room, bool created);
    // JoinedRoom, the members' properties, the scene and the room's log, to the entering player.
    void Welcome(ServerSession& s, ServerRoom& room, bool created);
    // `tellLeaver`: what the leaver is told (LeftRoom, Kicked), nothing when it is going away.
    void LeaveRoom(ServerSession& s, const std::optional<wire::ServerMessage>& tellLeaver);
    void DeleteRoom(ServerRoom& room);
    void SendFullListIfDue(ServerSession& s);
    // Returns the bytes of one copy.
    size_t SendList(const std::vector<RoomInfo>& records, const std::vector<ServerSession*>& to);

    const RoomServerConfig& config_;
    Log& log_;
    ServerOutbox& out_;
    double startedAt_;
    std::unordered_map<std::string, std::unique_ptr<ServerRoom>> rooms_;
    std::vector<ServerRoom*> creationOrder_;
    uint64_t roomsNamed_ = 0;  // rooms the server named for a random join
    std::random_device tokens_;
    // Names of deleted rooms that the lobby still shows until the next flush.
    std::unordered_set<std::string> removedListed_;
    // Members whose property changes the room has not heard yet, in the order they changed.
    std::vector<ServerSession*> propertiesDirty_;
    RoomLobby lobby_;
    RoomRelay relay_;
};

}  // namespace smk
