#pragma once
// The messages of the room protocol. Client messages never carry a sender: the server knows who
// sent them and stamps the sender on everything it relays. docs/rooms-protocol.md has the bytes.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/net/rooms/RoomTypes.h"

namespace smk::wire {

enum class ClientType : uint8_t {
    Hello = 0x01,
    SetNickname = 0x02,
    JoinLobby = 0x03,
    LeaveLobby = 0x04,
    CreateRoom = 0x05,
    JoinRoom = 0x06,
    JoinOrCreateRoom = 0x07,
    LeaveRoom = 0x08,
    SetRoomProperties = 0x09,
    LoadScene = 0x0A,
    Instantiate = 0x0B,
    Destroy = 0x0C,
    Rpc = 0x0D,
    State = 0x0E,
    KickPlayer = 0x0F,
    ClockPing = 0x10,
    SetPlayerProperties = 0x11,
    JoinRandomRoom = 0x12,
    SetRoomCustomProperties = 0x13,
    SetExpectedUsers = 0x14,
    RejoinRoom = 0x15,
};

enum class ServerType : uint8_t {
    Welcome = 0x41,
    LobbyJoined = 0x42,
    LobbyLeft = 0x43,
    RoomList = 0x44,
    JoinedRoom = 0x45,
    JoinFailed = 0x46,
    LeftRoom = 0x47,
    PlayerEntered = 0x48,
    PlayerLeft = 0x49,
    MasterSwitched = 0x4A,
    PlayerRenamed = 0x4B,
    RoomProperties = 0x4C,
    Instantiated = 0x4D,
    Destroyed = 0x4E,
    RpcRelay = 0x4F,
    StateRelay = 0x50,
    LoadScene = 0x51,
    Kicked = 0x52,
    ClockPong = 0x53,
    PlayerPropertiesChanged = 0x54,
    RoomCustomProperties = 0x55,
    PlayerActivity = 0x56,
};

// What the server gives each connection to come back as itself: a dropped player's seat is
// resumed only with the token of the connection that held it. A secret: never logged.
inline constexpr size_t kTokenBytes = 16;
using Token = std::array<uint8_t, kTokenBytes>;

// ---- client to server ----
struct Hello {
    uint16_t version = 0;
    std::string nickname;
    std::string userId;  // may be empty
};
struct SetNickname { std::string nickname; };
struct JoinLobby { RoomFilter filter; };
struct LeaveLobby {};
struct CreateRoom { std::string name; RoomOptions options; };
struct JoinRoom { std::string name; };
struct JoinOrCreateRoom { std::string name; RoomOptions options; };
struct LeaveRoom {};
struct SetRoomProperties { bool isOpen = true; bool isVisible = true; };
struct LoadScene { std::string scene; };
struct Instantiate {
    int viewId = 0;
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    int group = 0;
};
struct Destroy { int viewId = 0; };
struct Rpc {
    int viewId = 0;
    std::string method;
    RpcTarget target = RpcTarget::All;
    std::vector<RpcValue> params;
};
struct State {
    int viewId = 0;
    uint32_t sequence = 0;
    uint32_t sentAtMs = 0;
    std::vector<uint8_t> payload;  // the object's own bytes, relayed untouched
};

// The master removes a member (and with `ban`, keeps it out of the room from then on).
struct KickPlayer {
    int actorNumber = 0;
    bool ban = false;
};

// Asks the server for its clock; `clientMs` comes back with the answer.
struct ClockPing { uint32_t clientMs = 0; };

// The sender's own properties: merged into what the server keeps for it.
struct SetPlayerProperties { Properties changes; };

// Enters a random open room with a free seat whose properties match the filter; with `create`,
// makes one when there is none (named `name`, or by the server when `name` is empty), its
// properties holding the filter's.
struct JoinRandomRoom {
    RoomFilter filter;
    bool create = false;
    std::string name;
    RoomOptions options;
};
// The master's room properties, merged into the room's; shown in the lobby.
struct SetRoomCustomProperties { Properties changes; };
// The master's list of friends a seat is held for; replaces the old list.
struct SetExpectedUsers { std::vector<std::string> users; };
// Back into the room whose seat this player's earlier connection held, with that connection's token.
struct RejoinRoom {
    std::string name;
    Token token{};
};

using ClientMessage = std::variant<Hello, SetNickname, JoinLobby, LeaveLobby, CreateRoom, JoinRoom, JoinOrCreateRoom,
                                   LeaveRoom, SetRoomProperties, LoadScene, Instantiate, Destroy, Rpc, State,
                                   KickPlayer, ClockPing, SetPlayerProperties, JoinRandomRoom,
                                   SetRoomCustomProperties, SetExpectedUsers, RejoinRoom>;

// ---- server to client ----
struct Welcome {
    uint16_t version = 0;
    Token token{};  // this connection's
};
struct LobbyJoined {};
struct LobbyLeft {};
struct RoomList { std::vector<RoomInfo> rooms; };
// A member as the others see it. Its properties follow in their own message
// (PlayerPropertiesChanged), so a full room's player list still fits one message.
struct PlayerRecord {
    int actorNumber = 0;
    std::string nickname;
    bool inactive = false;  // dropped, its seat kept for its return
};
struct JoinedRoom {
    bool created = false;
    RoomInfo room;  // playerCount is the size of `players`
    int localActor = 0;
    int masterActor = 0;
    std::vector<PlayerRecord> players;
};
struct JoinFailed { JoinFailure failure; };
struct LeftRoom {};
struct PlayerEntered { PlayerRecord player; };
struct PlayerLeft { int actorNumber = 0; };
struct MasterSwitched { int actorNumber = 0; };
struct PlayerRenamed { PlayerRecord player; };
struct RoomProperties { bool isOpen = true; bool isVisible = true; };
struct Instantiated {
    int ownerActor = 0;
    Instantiate object;
};
struct Destroyed { int viewId = 0; };
struct RpcRelay {
    int senderActor = 0;
    int viewId = 0;
    std::string method;
    std::vector<RpcValue> params;
};
struct StateRelay {
    int senderActor = 0;
    State state;
};
struct SceneToLoad { std::string scene; };
// The master removed this player from the room; it is out of it, as after LeftRoom.
struct Kicked { bool banned = false; };
// The server's clock (ms since it started, wrapping) when it answered the ping of `clientMs`.
struct ClockPong {
    uint32_t clientMs = 0;
    uint32_t serverMs = 0;
};

// A member's whole set of properties after it changed them.
struct PlayerPropertiesChanged {
    int actorNumber = 0;
    Properties properties;
};

// The room's properties (the master's), the whole set after a change.
struct RoomCustomProperties { Properties properties; };
// A member's connection dropped (its seat kept) or it came back.
struct PlayerActivity {
    int actorNumber = 0;
    bool active = false;
};

using ServerMessage = std::variant<Welcome, LobbyJoined, LobbyLeft, RoomList, JoinedRoom, JoinFailed, LeftRoom,
                                   PlayerEntered, PlayerLeft, MasterSwitched, PlayerRenamed, RoomProperties,
                                   Instantiated, Destroyed, RpcRelay, StateRelay, SceneToLoad, Kicked, ClockPong,
                                   PlayerPropertiesChanged, RoomCustomProperties, PlayerActivity>;

}  // namespace smk::wire
