/*
 * Turns a server message into one type byte plus a body, and back. Encoding takes the type byte
 * from the message's position in the variant, then visits the message to write its fields;
 * decoding switches on that byte and reads the same fields in the same order. Nothing in the bytes
 * names a field, so each write and its matching read must change together, caps included. Errors
 * collect in the writer or reader while the helpers run on, and the two public functions check
 * them at the end before handing out a result.
 */
#include "rooms/protocol/ServerCodec.h"

#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/WireValues.h"

namespace smk::wire {

namespace {
// Indexed by the variant's index, so the entries must stand in the order of ServerMessage's
// alternatives. SceneToLoad, for example, is alternative 16 and finds LoadScene here. The
// assertion below checks only that the lengths agree; two swapped entries would still compile and
// send bodies under the wrong type byte.
constexpr ServerType kTypes[] = {
    ServerType::Welcome,        ServerType::LobbyJoined,   ServerType::LobbyLeft,     ServerType::RoomList,
    ServerType::JoinedRoom,     ServerType::JoinFailed,    ServerType::LeftRoom,      ServerType::PlayerEntered,
    ServerType::PlayerLeft,     ServerType::MasterSwitched, ServerType::PlayerRenamed, ServerType::RoomProperties,
    ServerType::Instantiated,   ServerType::Destroyed,     ServerType::RpcRelay,      ServerType::StateRelay,
    ServerType::LoadScene,      ServerType::Kicked,        ServerType::ClockPong,     ServerType::PlayerPropertiesChanged,
    ServerType::RoomCustomProperties, ServerType::PlayerActivity,
};
static_assert(std::size(kTypes) == std::variant_size_v<ServerMessage>);

void WriteJoined(WireWriter& w, const JoinedRoom& j) {
    w.Bool(j.created);
    w.Str(j.room.name, kMaxRoomNameBytes);
    WriteLimits(w, j.room.isOpen, j.room.isVisible, j.room.maxPlayers);
    WriteProperties(w, j.room.properties, kMaxRoomProperties);
    WriteActor(w, j.localActor);
    WriteActor(w, j.masterActor);
    // The room's playerCount is not sent: the reader takes it from the number of records that
    // follow, so the two cannot disagree on the receiving side.
    w.Count8(j.players.size(), kMaxPlayersPerRoom);
    for (const auto& p : j.players) WritePlayer(w, p);
}

JoinedRoom ReadJoined(WireReader& r) {
    JoinedRoom j;
    j.created = r.Bool();
    j.room.name = r.Str(kMaxRoomNameBytes);
    ReadLimits(r, j.room.isOpen, j.room.isVisible, j.room.maxPlayers);
    j.room.properties = ReadProperties(r, kMaxRoomProperties);
    j.localActor = ReadActor(r);
    j.masterActor = ReadActor(r);
    // The count is checked against the bytes left before the reserve, so a short message cannot
    // ask for a large allocation: 10 players need at least 70 bytes still unread. The loop stops
    // at the first bad record; the partly filled result is then dropped by DecodeServer.
    const size_t n = r.Count8(kMaxPlayersPerRoom, kPlayerRecordMinBytes);
    j.players.reserve(n);
    for (size_t i = 0; i < n && r.ok(); ++i) j.players.push_back(ReadPlayer(r));
    j.room.playerCount = static_cast<int>(j.players.size());
    return j;
}

// Writes the fields after the type byte. The branches are chosen at compile time, and a type that
// matches none of them writes nothing, without a compile error. A new message with fields
// therefore needs its own branch here as well as its entry in kTypes and its case in ReadBody.
void WriteBody(WireWriter& w, const ServerMessage& m) {
    std::visit(
        [&w](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Welcome>) {
                w.U16(x.version);
                WriteToken(w, x.token);
            } else if constexpr (std::is_same_v<T, RoomList>) {
                w.Count8(x.rooms.size(), kMaxRoomListRecords);
                for (const auto& room : x.rooms) WriteRoomRecord(w, room);
            } else if constexpr (std::is_same_v<T, JoinedRoom>) {
                WriteJoined(w, x);
            } else if constexpr (std::is_same_v<T, JoinFailed>) {
                w.U8(static_cast<uint8_t>(x.failure.operation));
                w.U8(static_cast<uint8_t>(x.failure.reason));
                w.Str(x.failure.roomName, kMaxRoomNameBytes);
            } else if constexpr (std::is_same_v<T, PlayerEntered> || std::is_same_v<T, PlayerRenamed>) {
                WritePlayer(w, x.player);
            } else if constexpr (std::is_same_v<T, PlayerLeft> || std::is_same_v<T, MasterSwitched>) {
                WriteActor(w, x.actorNumber);
            } else if constexpr (std::is_same_v<T, RoomProperties>) {
                w.Bool(x.isOpen);
                w.Bool(x.isVisible);
            } else if constexpr (std::is_same_v<T, Instantiated>) {
                WriteActor(w, x.ownerActor);
                WriteObject(w, x.object);
            } else if constexpr (std::is_same_v<T, Destroyed>) {
                WriteViewId(w, x.viewId);
            } else if constexpr (std::is_same_v<T, RpcRelay>) {
                WriteActor(w, x.senderActor);
                WriteViewId(w, x.viewId);
                w.Str(x.method, kMaxMethodNameBytes);
                WriteParams(w, x.params);
            } else if constexpr (std::is_same_v<T, StateRelay>) {
                // The relay's WriteStateRelay promises these same bytes without going through this
                // visitor, so a change to the order or size of these fields has to be made there
                // too.
                WriteActor(w, x.senderActor);
                WriteState(w, x.state);
            } else if constexpr (std::is_same_v<T, SceneToLoad>) {
                w.Str(x.scene, kMaxSceneNameBytes);
            } else if constexpr (std::is_same_v<T, Kicked>) {
                w.Bool(x.banned);
            } else if constexpr (std::is_same_v<T, ClockPong>) {
                w.U32(x.clientMs);
                w.U32(x.serverMs);
            } else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>) {
                WriteActor(w, x.actorNumber);
                WriteProperties(w, x.properties, kMaxPlayerProperties);
            } else if constexpr (std::is_same_v<T, RoomCustomProperties>) {
                WriteProperties(w, x.properties, kMaxRoomProperties);
            } else if constexpr (std::is_same_v<T, PlayerActivity>) {
                WriteActor(w, x.actorNumber);
                w.Bool(x.active);
            }
            // LobbyJoined, LobbyLeft and LeftRoom have no body.
        },
        m);
}

JoinFailed ReadJoinFailed(WireReader& r) {
    JoinFailed f;
    const uint8_t op = r.U8();
    const uint8_t reason = r.U8();
    // Rejoin and NoMatchingRoom are the upper bounds of what is accepted, so an enumerator with a
    // higher value is refused until its bound here is raised. The casts below still run after a
    // failure, but the failure sticks in the reader and the struct never leaves DecodeServer.
    if (op > static_cast<uint8_t>(RoomOperation::Rejoin)) r.Fail("unknown room operation");
    if (reason > static_cast<uint8_t>(JoinFailReason::NoMatchingRoom)) r.Fail("unknown failure reason");
    f.failure.operation = static_cast<RoomOperation>(op);
    f.failure.reason = static_cast<JoinFailReason>(reason);
    f.failure.roomName = r.Str(kMaxRoomNameBytes);
    return f;
}

RoomList ReadRoomList(WireReader& r) {
    RoomList l;
    // The same guard as for the player list: a full list of 48 rooms is accepted only with at
    // least 288 bytes left.
    const size_t n = r.Count8(kMaxRoomListRecords, kRoomRecordMinBytes);
    l.rooms.reserve(n);
    for (size_t i = 0; i < n && r.ok(); ++i) l.rooms.push_back(ReadRoomRecord(r));
    return l;
}

RpcRelay ReadRpcRelay(WireReader& r) {
    RpcRelay c;
    c.senderActor = ReadActor(r);
    c.viewId = ReadViewId(r);
    c.method = r.Str(kMaxMethodNameBytes);
    c.params = ReadParams(r);
    return c;
}

// Reads the body that belongs to the type. A known type gives a message even when one of its
// fields failed, filled with whatever the reader returned, so the caller must also check the
// reader; only an unknown type gives an empty result.
std::optional<ServerMessage> ReadBody(ServerType type, WireReader& r) {
    switch (type) {
        case ServerType::Welcome: {
            Welcome w;
            w.version = r.U16();
            w.token = ReadToken(r);
            return w;
        }
        case ServerType::LobbyJoined: return LobbyJoined{};
        case ServerType::LobbyLeft: return LobbyLeft{};
        case ServerType::RoomList: return ReadRoomList(r);
        case ServerType::JoinedRoom: return ReadJoined(r);
        case ServerType::JoinFailed: return ReadJoinFailed(r);
        case ServerType::LeftRoom: return LeftRoom{};
        case ServerType::PlayerEntered: return PlayerEntered{ReadPlayer(r)};
        case ServerType::PlayerLeft: return PlayerLeft{ReadActor(r)};
        case ServerType::MasterSwitched: return MasterSwitched{ReadActor(r)};
        case ServerType::PlayerRenamed: return PlayerRenamed{ReadPlayer(r)};
        case ServerType::RoomProperties: {
            RoomProperties p;
            p.isOpen = r.Bool();
            p.isVisible = r.Bool();
            return p;
        }
        case ServerType::Instantiated: {
            Instantiated i;
            i.ownerActor = ReadActor(r);
            i.object = ReadObject(r);
            return i;
        }
        case ServerType::Destroyed: return Destroyed{ReadViewId(r)};
        case ServerType::RpcRelay: return ReadRpcRelay(r);
        case ServerType::StateRelay: {
            StateRelay s;
            s.senderActor = ReadActor(r);
            s.state = ReadState(r);
            return s;
        }
        case ServerType::LoadScene: return SceneToLoad{r.Str(kMaxSceneNameBytes)};
        case ServerType::Kicked: return Kicked{r.Bool()};
        case ServerType::ClockPong: {
            ClockPong p;
            p.clientMs = r.U32();
            p.serverMs = r.U32();
            return p;
        }
        case ServerType::RoomCustomProperties: return RoomCustomProperties{ReadProperties(r, kMaxRoomProperties)};
        case ServerType::PlayerActivity: {
            PlayerActivity a;
            a.actorNumber = ReadActor(r);
            a.active = r.Bool();
            return a;
        }
        case ServerType::PlayerPropertiesChanged: {
            PlayerPropertiesChanged p;
            p.actorNumber = ReadActor(r);
            p.properties = ReadProperties(r, kMaxPlayerProperties);
            return p;
        }
    }
    // Reached by a byte that matches no case, since the cast to ServerType accepts every value.
    // Leaving out a default also lets compilers warn when a new enumerator has no case.
    r.Fail("unknown message type");
    return std::nullopt;
}
}  // namespace

ServerType TypeOf(const ServerMessage& m) { return kTypes[m.index()]; }

std::optional<std::vector<uint8_t>> EncodeServer(const ServerMessage& m) {
    WireWriter w;
    w.U8(static_cast<uint8_t>(TypeOf(m)));
    WriteBody(w, m);
    // A field that breaks its cap fails the writer, and then the whole message is withheld rather
    // than sent cut short.
    if (!w.ok()) return std::nullopt;
    return std::move(w.bytes());
}

std::optional<ServerMessage> DecodeServer(std::span<const uint8_t> bytes, std::string* error) {
    // Copies the reason out only when the caller asked for one; on success the caller's string is
    // left as it was.
    auto fail = [error](const char* why) -> std::optional<ServerMessage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxMessageBytes) return fail("message over the size cap");
    WireReader r(bytes);
    // With no bytes, U8 returns zero and marks the reader as failed, so the check after it tells
    // an empty message from one whose type byte really is zero.
    const auto type = static_cast<ServerType>(r.U8());
    if (!r.ok()) return fail("empty message");
    auto m = ReadBody(type, r);
    // Finish also refuses leftover bytes, which matters most for types without a body: a LeftRoom
    // byte followed by one more byte gets through ReadBody and is stopped here. When the type was
    // unknown, ReadBody has already set the reason that error() returns.
    if (!m || !r.Finish()) return fail(r.error());
    return m;
}

}  // namespace smk::wire
