#pragma once
// The client's copy of the room it is in, kept in step with the messages the server relays:
// the room's options and players, the master client and the networked objects.
#include <map>
#include <optional>
#include <vector>

#include "engine/net/rooms/RoomTypes.h"
#include "rooms/protocol/Messages.h"

namespace smk {

class RoomMirror {
public:
    bool inRoom() const { return room_.has_value(); }
    const RoomInfo* room() const { return room_ ? &*room_ : nullptr; }
    int localActor() const { return localActor_; }
    int masterActor() const { return masterActor_; }

    // False when the message contradicts itself (the local or master actor missing from the players).
    bool Enter(const wire::JoinedRoom& joined);
    // Forgets the room; returns the objects that were in it.
    std::vector<NetworkObjectInfo> Clear();

    std::vector<RoomPlayer> Players() const;
    std::optional<RoomPlayer> FindPlayer(int actor) const;
    std::optional<RoomPlayer> AddPlayer(const wire::PlayerRecord& p);
    // Removes the player and its objects; returns the player and fills `objects`.
    std::optional<RoomPlayer> RemovePlayer(int actor, std::vector<NetworkObjectInfo>& objects);
    std::optional<RoomPlayer> SetMaster(int actor);
    std::optional<RoomPlayer> Rename(const wire::PlayerRecord& p);
    std::optional<RoomPlayer> SetPlayerProperties(int actor, Properties properties);
    // The local player's own properties, as it set them.
    void SetLocalProperties(const Properties& properties) { localProperties_ = properties; }
    void SetProperties(bool isOpen, bool isVisible);
    void SetCustomProperties(Properties properties);
    std::optional<RoomPlayer> SetActive(int actor, bool active);

    // ---- objects ----
    // The next free view id of the local player, or 0 when it holds as many objects as it may.
    int NextViewId();
    NetworkObjectInfo AddObject(int owner, const wire::Instantiate& o);
    std::optional<NetworkObjectInfo> RemoveObject(int viewId);
    std::optional<NetworkObjectInfo> FindObject(int viewId) const;
    std::vector<NetworkObjectInfo> Objects() const;

private:
    struct Seat {
        std::string nickname;
        Properties properties;
        bool inactive = false;
    };
    RoomPlayer MakePlayer(int actor, const Seat& seat) const;

    std::optional<RoomInfo> room_;
    int localActor_ = 0;
    int masterActor_ = 0;
    std::map<int, Seat> players_;  // by actor number
    Properties localProperties_;
    std::map<int, NetworkObjectInfo> objects_;
    int lastViewIndex_ = 0;
};

}  // namespace smk
