/*
 * Applies decoded server messages to the client's state and reports the result through events.
 * Dispatch picks the On overload by the message's type. Room messages that arrive with no room to
 * apply to, or name an unknown player or object, are dropped, either by an InRoom() check or by an
 * empty result from mirror_. State changes come before the matching Invoke, so listeners that
 * query the client see the new situation.
 */
#include "rooms/client/EnetRoomClient.h"

// What the client does with each message from the server: keep its copy of the room in step,
// then raise the callback.
#include <utility>

#include "engine/core/Log.h"

namespace smk {

// mirror_.Clear() empties the mirror before the first event, so objectDestroyed listeners already
// find InRoom() false. The seat for a rejoin is not touched here; Kicked drops it itself.
void EnetRoomClient::ForgetRoom() {
    leaving_ = false;
    sceneLoaded_.clear();
    states_.Clear();
    for (const auto& o : mirror_.Clear()) objectDestroyed.Invoke(o);
}

// Handlers get the message by mutable reference and may move strings, properties and payloads out
// of it, so its contents are spent afterwards.
void EnetRoomClient::Dispatch(wire::ServerMessage& message) {
    std::visit([this](auto& m) { On(m); }, message);
}

void EnetRoomClient::On(wire::Welcome& m) {
    if (phase_ != Phase::Introducing) return;
    // Set before the sends and the event below, so IsConnected() already holds for them.
    phase_ = Phase::Connected;
    token_ = m.token;
    Info("Room client: connected to the room server");
    if (!localProperties_.empty()) Send(wire::SetPlayerProperties{localProperties_});
    // The exchange clears the flag before the rejoin, so a later Welcome does not repeat it.
    // Properties go out ahead of the rejoin request.
    if (std::exchange(rejoinOnConnect_, false)) RejoinRoom();
    connected.Invoke();
}

void EnetRoomClient::On(wire::LobbyJoined&) {
    inLobby_ = true;
    roomList_.clear();
    joinedLobby.Invoke();
}

void EnetRoomClient::On(wire::LobbyLeft&) {
    inLobby_ = false;
    roomList_.clear();
    leftLobby.Invoke();
}

// The message carries changes, not the whole list: with A and B known, an update of A and a
// removal of B leaves just the new A. A changed room moves to the back, and listeners receive only
// the changes.
void EnetRoomClient::On(wire::RoomList& m) {
    if (!inLobby_) return;
    for (const auto& r : m.rooms) {
        std::erase_if(roomList_, [&](const RoomInfo& known) { return known.name == r.name; });
        if (!r.removedFromList) roomList_.push_back(r);
    }
    roomListUpdated.Invoke(m.rooms);
}

void EnetRoomClient::On(wire::JoinedRoom& m) {
    roomRequestPending_ = false;
    inLobby_ = false;
    roomList_.clear();
    if (!mirror_.Enter(m)) return Fail("a joined-room message without its own players");
    leaving_ = false;
    sceneLoaded_.clear();
    // A copy, because a createdRoom listener could change the mirror before joinedRoom is raised.
    const RoomInfo room = *mirror_.room();
    // The seat this connection holds: if the connection drops, its token takes the seat back.
    seatRoom_ = room.name;
    seatToken_ = token_;
    Info("Room client: joined room '" + room.name + "' as actor " + std::to_string(m.localActor));
    if (m.created) createdRoom.Invoke(room);
    joinedRoom.Invoke(room);
}

void EnetRoomClient::On(wire::JoinFailed& m) {
    roomRequestPending_ = false;
    // TooSoon keeps the seat for another try; another refusal of a rejoin gives it up.
    if (m.failure.operation == RoomOperation::Rejoin && m.failure.reason != JoinFailReason::TooSoon) seatRoom_.clear();
    Info(std::string("Room client: could not enter room '") + m.failure.roomName + "': " + ToText(m.failure.reason));
    joinFailed.Invoke(m.failure);
}

void EnetRoomClient::On(wire::LeftRoom&) {
    if (!InRoom()) return;
    ForgetRoom();
    leftRoom.Invoke();
}

void EnetRoomClient::On(wire::Kicked& m) {
    if (!InRoom()) return;
    seatRoom_.clear();
    Info(std::string("Room client: ") + (m.banned ? "banned" : "kicked") + " from the room by its master");
    ForgetRoom();
    kickedFromRoom.Invoke(m.banned);
    leftRoom.Invoke();
}

void EnetRoomClient::On(wire::ClockPong&) {}  // read as it arrives, never queued

void EnetRoomClient::On(wire::PlayerEntered& m) {
    if (auto p = mirror_.AddPlayer(m.player)) playerEntered.Invoke(*p);
}

// Object events come before playerLeft, though the mirror has by then lost both the objects and
// the player.
void EnetRoomClient::On(wire::PlayerLeft& m) {
    std::vector<NetworkObjectInfo> objects;
    auto player = mirror_.RemovePlayer(m.actorNumber, objects);
    if (!player) return;
    for (const auto& o : objects) objectDestroyed.Invoke(o);
    playerLeft.Invoke(*player);
}

void EnetRoomClient::On(wire::MasterSwitched& m) {
    if (auto p = mirror_.SetMaster(m.actorNumber)) masterSwitched.Invoke(*p);
}

void EnetRoomClient::On(wire::PlayerRenamed& m) {
    if (auto p = mirror_.Rename(m.player)) playerRenamed.Invoke(*p);
}

void EnetRoomClient::On(wire::PlayerPropertiesChanged& m) {
    if (auto p = mirror_.SetPlayerProperties(m.actorNumber, std::move(m.properties))) playerPropertiesChanged.Invoke(*p);
}

void EnetRoomClient::On(wire::RoomCustomProperties& m) {
    if (!InRoom()) return;
    mirror_.SetCustomProperties(std::move(m.properties));
    roomPropertiesChanged.Invoke(*mirror_.room());
}

void EnetRoomClient::On(wire::PlayerActivity& m) {
    if (auto p = mirror_.SetActive(m.actorNumber, m.active)) playerActivityChanged.Invoke(*p);
}

void EnetRoomClient::On(wire::RoomProperties& m) {
    if (!InRoom()) return;
    mirror_.SetProperties(m.isOpen, m.isVisible);
    roomPropertiesChanged.Invoke(*mirror_.room());
}

void EnetRoomClient::On(wire::Instantiated& m) {
    // AddObject does not check for a room itself, so without this test objects would be stored
    // outside one.
    if (InRoom()) objectInstantiated.Invoke(mirror_.AddObject(m.ownerActor, m.object));
}

void EnetRoomClient::On(wire::Destroyed& m) {
    if (auto o = mirror_.RemoveObject(m.viewId)) objectDestroyed.Invoke(*o);
}

void EnetRoomClient::On(wire::RpcRelay& m) {
    if (InRoom()) rpcReceived.Invoke(RoomRpc{m.viewId, std::move(m.method), std::move(m.params), m.senderActor});
}

void EnetRoomClient::On(wire::StateRelay& m) {
    constexpr double kSecondsPerMs = 0.001;
    const auto& st = m.state;
    // The stamp goes from milliseconds to seconds: 12500 becomes 12.5.
    if (InRoom())
        stateReceived.Invoke(
            ObjectStateMessage{st.viewId, m.senderActor, st.sequence, st.sentAtMs * kSecondsPerMs, std::move(m.state.payload)});
}

void EnetRoomClient::On(wire::SceneToLoad& m) {
    if (!InRoom()) return;
    sceneLoaded_ = m.scene;
    sceneLoadRequested.Invoke(m.scene);
}

}  // namespace smk
