#pragma once
// The room protocol's version and every size cap. docs/rooms-protocol.md lists the same values;
// the decoder checks each of them before it allocates anything.
#include <cstddef>
#include <cstdint>

namespace smk::wire {

// 2: join failures "too soon" and "banned", the master's KickPlayer and the Kicked notice.
// 3: the server's clock (ClockPing, ClockPong).
// 4: object states are the owner's own bytes (a car's layout belongs to the car, not the room);
//    players' own properties (SetPlayerProperties, PlayerPropertiesChanged).
// 5: room properties in the lobby and its filter, random joins, reserved seats, times-to-live and
//    a dropped player's return (Hello's user id, Welcome's token, RejoinRoom, PlayerActivity).
// Every version keeps the hello's first field: a client of another version is told so, whatever
// else its hello holds.
inline constexpr uint16_t kProtocolVersion = 5;

// ENet channels: control messages, remote calls and objects share the reliable ordered channel,
// so every client sees them in the order the server handled them; car states ride their own
// unreliable sequenced channel, where a late snapshot is worth nothing.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStateChannel = 1;
inline constexpr size_t kChannelCount = 2;

// One message is one ENet packet of at most this many bytes.
inline constexpr size_t kMaxMessageBytes = 4096;

// Text fields, in bytes of UTF-8.
inline constexpr size_t kMaxNicknameBytes = 32;
inline constexpr size_t kMaxRoomNameBytes = 64;
inline constexpr size_t kMaxTemplateNameBytes = 128;
inline constexpr size_t kMaxMethodNameBytes = 64;
inline constexpr size_t kMaxSceneNameBytes = 64;
inline constexpr size_t kMaxRpcStringBytes = 1024;

inline constexpr size_t kMaxRpcParams = 32;
inline constexpr int kMaxPlayersPerRoom = 64;
// Room list records per message; a longer list is sent as several messages.
inline constexpr size_t kMaxRoomListRecords = 48;

// View ids: owner x kViewIdsPerActor + n with n in [1, kViewIdsPerActor). Ids below
// kViewIdsPerActor belong to scene objects, the same on every machine.
inline constexpr int kViewIdsPerActor = 1000;
inline constexpr int kMaxActorNumber = 2'000'000;
inline constexpr uint8_t kMaxInterestGroup = 255;
// Networked objects a player may hold in a room at once; the client keeps to it, so a creation
// past it is a broken client.
inline constexpr size_t kMaxObjectsPerPlayer = 64;

// Disconnect codes carried in ENet's disconnect data (server to client).
enum class DisconnectCode : uint32_t {
    None = 0,
    ProtocolViolation = 1,
    RateLimited = 2,
    ServerShutdown = 3,
    VersionMismatch = 4,
    ServerFull = 5,
};

}  // namespace smk::wire
