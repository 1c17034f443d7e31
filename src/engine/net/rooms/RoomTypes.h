#pragma once
// Plain values of the room service, shared by the game code, the vehicle package and the
// client library. Nothing here knows about the transport.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

// Where the room server is and who we are. The address and port come from the settings file.
struct RoomConnectSettings {
    RoomConnectSettings() = default;
    RoomConnectSettings(std::string address_, uint16_t port_, std::string nickname_ = {}, std::string userId_ = {})
        : address(std::move(address_)), port(port_), nickname(std::move(nickname_)), userId(std::move(userId_)) {}

    std::string address = "127.0.0.1";
    uint16_t port = 0;
    // Replaces the client's nickname when not empty.
    std::string nickname;
    // Who the player is to its friends (at most 32 bytes): a room can hold a seat for it
    // (RoomOptions::expectedUsers). A claim, not a login: it only ever gains a seat.
    std::string userId;
};

// A typed value of a player's (or a room's) properties, and a set of them by key. The server keeps
// them and hands them to everyone who needs them, so they stay small: a key is 1..32 bytes of
// text, a text value at most 64 bytes.
using PropertyValue = std::variant<bool, int32_t, float, std::string>;
using Properties = std::map<std::string, PropertyValue>;
inline constexpr size_t kMaxPropertyKeyBytes = 32;
inline constexpr size_t kMaxPropertyTextBytes = 64;
// Keys a player may hold at once, and a room (all of a room's are shown in the lobby).
inline constexpr size_t kMaxPlayerProperties = 16;
inline constexpr size_t kMaxRoomProperties = 8;
// A lobby list or a random join asks for rooms whose properties hold every key of the filter
// with the same value (an empty filter takes every room).
using RoomFilter = Properties;
bool Matches(const Properties& roomProperties, const RoomFilter& filter);
// Seats a room may hold for friends.
inline constexpr size_t kMaxExpectedUsers = 8;
// The keys this game gives its player: the name tags and the player list read them.
namespace player_keys {
inline constexpr const char* kLevel = "level";        // int32: the player's level
inline constexpr const char* kCar = "car";            // text: the catalogue name of the player's car
inline constexpr const char* kBadge = "badge";        // int32: the name tag's badge
inline constexpr const char* kPlatform = "platform";  // int32: the name tag's platform icon
}  // namespace player_keys

// Options of a room being created. A maximum of 0 means the server's own cap.
struct RoomOptions {
    RoomOptions() = default;
    RoomOptions(bool open, bool visible, int maxPlayers_ = 0, Properties properties_ = {})
        : isOpen(open), isVisible(visible), maxPlayers(maxPlayers_), properties(std::move(properties_)) {}

    bool isOpen = true;
    bool isVisible = true;
    int maxPlayers = 0;
    // Shown with the room in the lobby list; lists and random joins filter by them.
    Properties properties;
    // User ids of friends a seat is held for: the others fill only the seats left, and a friend
    // takes its seat even when the room looks full. A friend's seat is freed when it enters.
    std::vector<std::string> expectedUsers;
    // How long (ms) the room stays once its last player is gone, so a player coming back finds it
    // (0: it goes at once). The server caps it.
    uint32_t emptyRoomTtlMs = 0;
    // How long (ms) a player whose connection dropped keeps its seat, its objects and its calls, so
    // that it can come back as the same actor (RejoinRoom); 0: it leaves at once. The server caps it.
    uint32_t playerTtlMs = 0;
};

// One record of the lobby's room list, or the room the client is in.
struct RoomInfo {
    RoomInfo() = default;
    RoomInfo(std::string name_, bool open, bool visible, int players, int maxPlayers_, bool removed = false,
             Properties properties_ = {})
        : name(std::move(name_)), isOpen(open), isVisible(visible), playerCount(players), maxPlayers(maxPlayers_),
          removedFromList(removed), properties(std::move(properties_)) {}

    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    int playerCount = 0;
    int maxPlayers = 0;
    // The room is gone from the list (closed to the lobby, hidden, or empty and removed).
    bool removedFromList = false;
    Properties properties;  // the master's, shown in the lobby
};

// A member of the current room. Actor numbers start at 1 in every room and count up; a room that
// lives long enough to run out of numbers reuses the lowest free one. The master client is the
// member who has been in the room longest (the lowest actor number until numbers wrap).
struct RoomPlayer {
    RoomPlayer() = default;
    RoomPlayer(int actor, std::string nickname_, bool master = false, bool local = false, Properties properties_ = {},
               bool inactive = false)
        : actorNumber(actor), nickname(std::move(nickname_)), isMasterClient(master), isLocal(local),
          properties(std::move(properties_)), isInactive(inactive) {}

    int actorNumber = 0;
    std::string nickname;
    bool isMasterClient = false;
    bool isLocal = false;
    // What the player set for itself (SetLocalPlayerProperties), as the server keeps it.
    Properties properties;
    // Its connection dropped: its seat, objects and calls wait for it to come back (the room's
    // player time-to-live), then it leaves.
    bool isInactive = false;
};

// A networked object: built from a template on every machine of the room, owned by the player
// who created it. Its view id is owner x 1000 + n, so actor 1's first object is 1001.
struct NetworkObjectInfo {
    int viewId = 0;
    int ownerActor = 0;
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    int group = 0;
    bool isMine = false;
};

// A networked object's state as its owner sends it many times a second (a car's pose and pedals).
// The room service carries the bytes untouched and unchecked: what they mean, and whether another
// player's bytes are to be believed, is the object's own code's business.
inline constexpr size_t kMaxObjectStateBytes = 128;
struct ObjectStateMessage {
    int viewId = 0;
    int senderActor = 0;  // stamped by the server
    uint32_t sequence = 0;
    // When it left its owner (seconds on the server's clock once the owner synced to it, before
    // that the owner's own); receivers compare it with other states of the same sender.
    double sentAt = 0.0;
    std::vector<uint8_t> payload;
};

// The parameter types a remote call may carry.
using RpcValue = std::variant<bool, int32_t, float, std::string, Vector3, Quaternion>;

enum class RpcTarget : uint8_t {
    All = 0,             // everyone, the sender too; routed through the server, so every copy is in server order
    Others = 1,          // everyone but the sender
    AllBuffered = 2,     // All, and kept for players who join later
    OthersBuffered = 3,  // Others, and kept for players who join later
};

// A remote call as it reaches a receiver. `senderActor` is stamped by the server; a client can
// never name another sender.
struct RoomRpc {
    int viewId = 0;
    std::string method;
    std::vector<RpcValue> params;
    int senderActor = 0;
};

enum class RoomOperation : uint8_t { Create = 0, Join = 1, JoinOrCreate = 2, JoinRandom = 3, Rejoin = 4 };

enum class JoinFailReason : uint8_t {
    RoomFull = 0,
    RoomClosed = 1,
    RoomNotFound = 2,
    RoomExists = 3,
    InvalidName = 4,
    AlreadyInRoom = 5,
    ServerFull = 6,
    TooSoon = 7,  // this player entered a room or pulled a room log too recently; try again shortly
    Banned = 8,   // the room's master banned this player
    NoMatchingRoom = 9,  // a random join found no open room with a free seat matching the filter
};

struct JoinFailure {
    RoomOperation operation = RoomOperation::Join;
    JoinFailReason reason = JoinFailReason::RoomNotFound;
    std::string roomName;
};

enum class DisconnectCause : uint8_t {
    ClientRequest = 0,      // Disconnect() was called
    ConnectFailed = 1,      // the server could not be reached
    ConnectionLost = 2,     // the server stopped answering
    ServerShutdown = 3,
    ProtocolViolation = 4,  // a malformed, oversized or forbidden message (ours or the server's)
    RateLimited = 5,        // we sent faster than the server allows
    VersionMismatch = 6,
    ServerFull = 7,
};

// Texts for log lines.
const char* ToText(JoinFailReason reason);
const char* ToText(DisconnectCause cause);
const char* ToText(RpcTarget target);

}  // namespace smk
