#pragma once
// One row of the lobby's room list: the room's shown name, its players out of its seats and the
// badge of rooms made by this game. A tap on the row joins the room, unless it is full.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

class Text;

class RoomListEntry : public Component {
public:
    // The room's full name at the room server.
    std::string roomNameComplete;
    Ref<Text> roomName;
    Ref<Text> maxPlayers;
    Ref<GameObject> badgeIcon;
    bool isFull = false;
    // The row's call to tap, which reads as full (and dims) when no seat is left.
    Ref<Text> joinHint;

    // Fills the row from a room record.
    void Fill(const RoomInfo& room);
    // The row's button: a full room plays the "room is full" sound and nothing else.
    void JoinRoom();
};

}  // namespace smk
