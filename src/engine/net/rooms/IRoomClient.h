#pragma once
// The room service as the game and the vehicle package see it: connect, lobby and room list,
// rooms with players and a master client, networked objects, remote calls, object state and a scene
// loaded for the whole room. Reached through the engine's services (`Get<IRoomClient>()`).
//
// Every callback below is raised on the engine's main thread, from Pump(), which the engine calls
// once per frame (see RoomObjects). Requests return false when they cannot be sent at all (not
// connected, not in a room, a request already pending, a name too long); the server's answer
// comes later as a callback. The room state read through this interface (players, master,
// objects) is always the state as of the last callback delivered, so a handler sees the room as
// the server saw it when it relayed that message.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

class IRoomClient {
public:
    virtual ~IRoomClient() = default;

    // ---- connection ----
    // Starts connecting; `connected` or `disconnected(ConnectFailed)` follows.
    virtual bool Connect(const RoomConnectSettings& settings) = 0;
    // Connects with the settings the client was made with (the settings file's address and port)
    // and the current nickname.
    virtual bool ConnectUsingSettings() = 0;
    virtual void Disconnect() = 0;
    // True from the `connected` callback until the connection ends.
    virtual bool IsConnected() const = 0;
    // What other players see as this player's name. Takes effect at once, in a room too. A name
    // that is empty once cleaned is refused (the old one stays); the server names a player who
    // never gave one "Player N".
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual const std::string& Nickname() const = 0;
    // Merges `changes` into the local player's properties (its level, its car...). The server keeps
    // them for this connection: the members of every room the player is in see them in
    // `RoomPlayer::properties` (a joiner with the room's players, members through
    // `playerPropertiesChanged`, at most ten times a second). Only the player itself sets them.
    // Works before connecting too (they are sent once connected). False, and nothing changes, when
    // a key is empty or over kMaxPropertyKeyBytes, a text over kMaxPropertyTextBytes, a number not
    // finite, or the merged set would hold more than kMaxPlayerProperties keys.
    virtual bool SetLocalPlayerProperties(const Properties& changes) = 0;
    virtual const Properties& LocalPlayerProperties() const = 0;

    // ---- lobby ----
    virtual bool JoinLobby() = 0;
    // The lobby listing only the rooms whose properties match `filter` (RoomOptions::properties);
    // a room that stops matching is listed as removed.
    virtual bool JoinLobby(const RoomFilter& filter) = 0;
    virtual bool LeaveLobby() = 0;
    virtual bool InLobby() const = 0;
    // The rooms currently listed (open or closed, visible, not removed), in the order first seen.
    virtual const std::vector<RoomInfo>& RoomList() const = 0;

    // ---- rooms ----
    virtual bool CreateRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options) = 0;
    // Enters an open, visible room with a free seat whose properties match `filter` (the fullest
    // such room, so players meet); `joinFailed(NoMatchingRoom)` when there is none.
    virtual bool JoinRandomRoom(const RoomFilter& filter) = 0;
    // The same, but makes a room when none matches: named `name` (empty: the server names it),
    // with `options`, its properties holding the filter's so the next such join finds it.
    virtual bool JoinRandomOrCreateRoom(const RoomFilter& filter, const std::string& name,
                                        const RoomOptions& options) = 0;
    // After a dropped connection: connects again with the last settings and, once connected, takes
    // back the seat the dropped connection held (its actor number, objects and buffered calls), if
    // the room's player time-to-live has not run out; `joinedRoom` or `joinFailed(Rejoin, ...)`.
    virtual bool ReconnectAndRejoin() = 0;
    // Connected, outside a room: takes back the seat of this client's dropped connection.
    virtual bool RejoinRoom() = 0;
    virtual bool LeaveRoom() = 0;
    virtual bool InRoom() const = 0;
    // The room the client is in (player count kept current), or null.
    virtual const RoomInfo* CurrentRoom() const = 0;
    // Members of the current room in actor order; empty outside a room.
    virtual std::vector<RoomPlayer> Players() const = 0;
    virtual std::optional<RoomPlayer> FindPlayer(int actorNumber) const = 0;
    // 0 outside a room.
    virtual int LocalActorNumber() const = 0;
    virtual int MasterActorNumber() const = 0;
    bool IsMasterClient() const { return InRoom() && LocalActorNumber() == MasterActorNumber(); }
    // Only the master client may change these; others get false.
    virtual bool SetRoomOpen(bool open) = 0;
    virtual bool SetRoomVisible(bool visible) = 0;
    // Master only: merges `changes` into the room's properties (shown in the lobby, filtered by);
    // false past kMaxRoomProperties keys or a cap. Members get `roomPropertiesChanged`.
    virtual bool SetRoomCustomProperties(const Properties& changes) = 0;
    // Master only: the user ids of friends a seat is held for (replaces the list; at most
    // kMaxExpectedUsers). A friend's seat is freed when it enters.
    virtual bool SetExpectedUsers(const std::vector<std::string>& userIds) = 0;
    // Master only: the server takes the member out of the room (`kickedFromRoom`, then `leftRoom`,
    // on its machine); with `ban` it cannot enter this room again from its address.
    virtual bool KickPlayer(int actorNumber, bool ban = false) = 0;

    // ---- scenes ----
    // The master client's request loads the scene for every member and for players who join
    // later; another member's request loads it for that member only. A second request for the
    // scene the client was already told to load is ignored.
    virtual bool LoadSceneForRoom(const std::string& sceneName) = 0;
    // While paused, room messages wait (car states are dropped) so a scene being loaded does not
    // miss the calls meant for its objects.
    virtual void SetMessageQueueRunning(bool running) = 0;
    virtual bool IsMessageQueueRunning() const = 0;

    // ---- networked objects ----
    // Creates the object for the whole room. `objectInstantiated` for the own copy is raised before
    // this returns, so the caller can take its object at once.
    virtual std::optional<NetworkObjectInfo> Instantiate(const std::string& templateName, const Vector3& position,
                                                         const Quaternion& rotation, int group = 0) = 0;
    // Owner only: removes the object, and its buffered calls, for everybody. The own copy's
    // `objectDestroyed` is raised before this returns.
    virtual bool Destroy(int viewId) = 0;
    virtual std::optional<NetworkObjectInfo> FindObject(int viewId) const = 0;
    virtual std::vector<NetworkObjectInfo> Objects() const = 0;

    // ---- remote calls ----
    // `viewId` addresses the receiving object: a networked object's id, or a scene object's fixed id
    // below 1000, the same on every machine.
    virtual bool SendRpc(int viewId, const std::string& method, RpcTarget target, std::vector<RpcValue> params) = 0;
    // True when the call was sent by the room's current master client; the rules that belong to the
    // master (a kick, the weather) are obeyed only then.
    bool IsFromMaster(const RoomRpc& rpc) const { return InRoom() && rpc.senderActor == MasterActorNumber(); }

    // ---- clock ----
    // The room server's clock in ms (it counts from the server's start and wraps like every clock
    // on the wire), the same on every machine to within half the best recent round trip; empty
    // until the first answer after connecting. Car states are stamped with it once it is known.
    virtual std::optional<uint32_t> ServerTimeMs() const = 0;

    // ---- object state ----
    // Owner only. Keeps the newest state of the object (at most kMaxObjectStateBytes, not empty);
    // the client sends it at the sync rate.
    virtual bool SendState(int viewId, std::span<const uint8_t> payload) = 0;

    // ---- frame ----
    // Services the connection and raises the callbacks. Main thread, once per frame.
    virtual void Pump() = 0;

    // ---- callbacks ----
    Event<> connected;
    Event<> joinedLobby;
    Event<> leftLobby;
    // The changed records, in the server's order; a removed room has `removedFromList`.
    Event<const std::vector<RoomInfo>&> roomListUpdated;
    // The creator of a room gets `createdRoom` and then `joinedRoom`.
    Event<const RoomInfo&> createdRoom;
    Event<const RoomInfo&> joinedRoom;
    Event<const JoinFailure&> joinFailed;
    Event<> leftRoom;
    // The master took this player out of the room (true: banned from it); `leftRoom` follows.
    Event<bool> kickedFromRoom;
    Event<const RoomPlayer&> playerEntered;
    // A leaving player's objects are destroyed (`objectDestroyed`) before this.
    Event<const RoomPlayer&> playerLeft;
    Event<const RoomPlayer&> masterSwitched;
    Event<const RoomPlayer&> playerRenamed;
    // Another member's properties changed; the player carries the whole new set.
    Event<const RoomPlayer&> playerPropertiesChanged;
    // A member's connection dropped (`isInactive`: its car stays, still and owned, until it comes
    // back or its time runs out and `playerLeft` follows) or it came back.
    Event<const RoomPlayer&> playerActivityChanged;
    Event<const RoomInfo&> roomPropertiesChanged;
    Event<const RoomRpc&> rpcReceived;
    Event<const NetworkObjectInfo&> objectInstantiated;
    Event<const NetworkObjectInfo&> objectDestroyed;
    Event<const ObjectStateMessage&> stateReceived;
    Event<const std::string&> sceneLoadRequested;
    Event<DisconnectCause> disconnected;
};

}  // namespace smk
