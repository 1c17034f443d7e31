/*
 * Converts client messages to and from bytes: one type byte, then a body whose fields have no
 * tags, so WriteBody and ReadBody must agree on order, widths and limits. EncodeClient and
 * DecodeClient wrap them and turn a failed writer or reader into an empty result. Object states
 * also have a shorter path: PeekState checks the layout in place and WriteStateRelay copies the
 * body behind a new header, without building a ClientMessage.
 */
#include "rooms/protocol/ClientCodec.h"

#include <algorithm>
#include <cstdint>

#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/WireValues.h"

namespace smk::wire {

namespace {
// The wire type of each alternative, in the variant's order.
constexpr ClientType kTypes[] = {
    ClientType::Hello,      ClientType::SetNickname,       ClientType::JoinLobby, ClientType::LeaveLobby,
    ClientType::CreateRoom, ClientType::JoinRoom,          ClientType::JoinOrCreateRoom, ClientType::LeaveRoom,
    ClientType::SetRoomProperties, ClientType::LoadScene,  ClientType::Instantiate, ClientType::Destroy,
    ClientType::Rpc,        ClientType::State,         ClientType::KickPlayer,
    ClientType::ClockPing,  ClientType::SetPlayerProperties, ClientType::JoinRandomRoom,
    ClientType::SetRoomCustomProperties, ClientType::SetExpectedUsers, ClientType::RejoinRoom,
};
// This compares counts only. Two entries in swapped order would still compile and give messages
// the wrong type, so a new alternative needs its type at the same index.
static_assert(std::size(kTypes) == std::variant_size_v<ClientMessage>);

// The chain has no final else, so a type without a branch goes out with an empty body. A new
// message with fields needs a branch here and a matching case in ReadBody.
void WriteBody(WireWriter& w, const ClientMessage& m) {
    std::visit(
        [&w](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Hello>) {
                w.U16(x.version);
                w.Str(x.nickname, kMaxNicknameBytes);
                w.Str(x.userId, kMaxNicknameBytes);
            } else if constexpr (std::is_same_v<T, JoinLobby>) {
                WriteProperties(w, x.filter, kMaxRoomProperties);
            } else if constexpr (std::is_same_v<T, SetNickname>) {
                w.Str(x.nickname, kMaxNicknameBytes);
            } else if constexpr (std::is_same_v<T, CreateRoom> || std::is_same_v<T, JoinOrCreateRoom>) {
                w.Str(x.name, kMaxRoomNameBytes);
                WriteOptions(w, x.options);
            } else if constexpr (std::is_same_v<T, JoinRoom>) {
                w.Str(x.name, kMaxRoomNameBytes);
            } else if constexpr (std::is_same_v<T, SetRoomProperties>) {
                w.Bool(x.isOpen);
                w.Bool(x.isVisible);
            } else if constexpr (std::is_same_v<T, LoadScene>) {
                w.Str(x.scene, kMaxSceneNameBytes);
            } else if constexpr (std::is_same_v<T, Instantiate>) {
                WriteObject(w, x);
            } else if constexpr (std::is_same_v<T, Destroy>) {
                WriteViewId(w, x.viewId);
            } else if constexpr (std::is_same_v<T, Rpc>) {
                WriteViewId(w, x.viewId);
                w.Str(x.method, kMaxMethodNameBytes);
                // The target travels as a single byte; ReadTarget checks its range on the way in.
                w.U8(static_cast<uint8_t>(x.target));
                WriteParams(w, x.params);
            } else if constexpr (std::is_same_v<T, State>) {
                WriteState(w, x);
            } else if constexpr (std::is_same_v<T, KickPlayer>) {
                WriteActor(w, x.actorNumber);
                w.Bool(x.ban);
            } else if constexpr (std::is_same_v<T, ClockPing>) {
                w.U32(x.clientMs);
            } else if constexpr (std::is_same_v<T, SetPlayerProperties>) {
                WriteProperties(w, x.changes, kMaxPlayerProperties);
            } else if constexpr (std::is_same_v<T, JoinRandomRoom>) {
                WriteProperties(w, x.filter, kMaxRoomProperties);
                // The flag does not shorten the message: name and options follow even when it is
                // false, and ReadBody reads them regardless.
                w.Bool(x.create);
                // Empty: the server names the room it makes.
                if (x.name.empty()) w.U16(0);
                else w.Str(x.name, kMaxRoomNameBytes);
                WriteOptions(w, x.options);
            } else if constexpr (std::is_same_v<T, SetRoomCustomProperties>) {
                WriteProperties(w, x.changes, kMaxRoomProperties);
            } else if constexpr (std::is_same_v<T, SetExpectedUsers>) {
                WriteUsers(w, x.users);
            } else if constexpr (std::is_same_v<T, RejoinRoom>) {
                w.Str(x.name, kMaxRoomNameBytes);
                WriteToken(w, x.token);
            }
            // LeaveLobby and LeaveRoom have no body.
        },
        m);
}

// An unknown value marks the reader as failed but is still returned, so the result counts only
// once the reader has been checked, as DecodeClient does at the end.
RpcTarget ReadTarget(WireReader& r) {
    const uint8_t t = r.U8();
    if (t > static_cast<uint8_t>(RpcTarget::OthersBuffered)) r.Fail("unknown call target");
    return static_cast<RpcTarget>(t);
}

// Fields are read one after another without a check between them; the caller must look at the
// reader before using the result. Each field is read in its own statement where order matters,
// since function arguments would have no fixed order of evaluation.
std::optional<ClientMessage> ReadBody(ClientType type, WireReader& r) {
    switch (type) {
        case ClientType::Hello: {
            Hello h;
            h.version = r.U16();
            h.nickname = r.Str(kMaxNicknameBytes);
            h.userId = r.Str(kMaxNicknameBytes);
            return h;
        }
        case ClientType::SetNickname: return SetNickname{r.Str(kMaxNicknameBytes)};
        case ClientType::JoinLobby: return JoinLobby{ReadProperties(r, kMaxRoomProperties)};
        case ClientType::LeaveLobby: return LeaveLobby{};
        case ClientType::CreateRoom: {
            CreateRoom c;
            c.name = r.Str(kMaxRoomNameBytes);
            c.options = ReadOptions(r);
            return c;
        }
        case ClientType::JoinRoom: return JoinRoom{r.Str(kMaxRoomNameBytes)};
        case ClientType::JoinOrCreateRoom: {
            JoinOrCreateRoom c;
            c.name = r.Str(kMaxRoomNameBytes);
            c.options = ReadOptions(r);
            return c;
        }
        case ClientType::LeaveRoom: return LeaveRoom{};
        case ClientType::SetRoomProperties: {
            SetRoomProperties p;
            p.isOpen = r.Bool();
            p.isVisible = r.Bool();
            return p;
        }
        case ClientType::LoadScene: return LoadScene{r.Str(kMaxSceneNameBytes)};
        case ClientType::Instantiate: return ReadObject(r);
        case ClientType::Destroy: return Destroy{ReadViewId(r)};
        case ClientType::Rpc: {
            Rpc c;
            c.viewId = ReadViewId(r);
            c.method = r.Str(kMaxMethodNameBytes);
            c.target = ReadTarget(r);
            c.params = ReadParams(r);
            return c;
        }
        case ClientType::State: return ReadState(r);
        case ClientType::KickPlayer: {
            KickPlayer k;
            k.actorNumber = ReadActor(r);
            k.ban = r.Bool();
            return k;
        }
        case ClientType::ClockPing: return ClockPing{r.U32()};
        case ClientType::SetPlayerProperties: return SetPlayerProperties{ReadProperties(r, kMaxPlayerProperties)};
        case ClientType::JoinRandomRoom: {
            JoinRandomRoom j;
            j.filter = ReadProperties(r, kMaxRoomProperties);
            j.create = r.Bool();
            j.name = r.Str(kMaxRoomNameBytes);
            j.options = ReadOptions(r);
            return j;
        }
        case ClientType::SetRoomCustomProperties:
            return SetRoomCustomProperties{ReadProperties(r, kMaxRoomProperties)};
        case ClientType::SetExpectedUsers: return SetExpectedUsers{ReadUsers(r)};
        case ClientType::RejoinRoom: {
            RejoinRoom j;
            j.name = r.Str(kMaxRoomNameBytes);
            j.token = ReadToken(r);
            return j;
        }
    }
    // Reached when the type byte matches no case, as the cast in DecodeClient accepts any byte.
    // With no default in the switch, compilers that warn about unhandled enumerators can point out
    // a missing case.
    r.Fail("unknown message type");
    return std::nullopt;
}
}  // namespace

ClientType TypeOf(const ClientMessage& m) { return kTypes[m.index()]; }

// The returned view borrows the caller's bytes, which must outlive it. Its body starts after the
// type byte and still holds the view id, sequence, stamp and length, ready to be relayed
// unchanged.
std::optional<StateView> PeekState(std::span<const uint8_t> bytes) {
    // type, view, sequence, sent-at, length, then the owner's bytes
    constexpr size_t kLengthAt = 1 + 4 + 4 + 4;
    // At least one payload byte must follow the length byte at index 13. The size test comes
    // first, so the reads of bytes[0] and the length stay within the span.
    if (bytes.size() <= kLengthAt + 1 || bytes[0] != static_cast<uint8_t>(ClientType::State)) return std::nullopt;
    const size_t length = bytes[kLengthAt];
    // The length must account for the message exactly: a payload of 10 bytes needs 13 + 1 + 10 =
    // 24 in all. Both missing and trailing bytes are refused.
    if (length == 0 || length > kMaxObjectStateBytes || bytes.size() != kLengthAt + 1 + length) return std::nullopt;
    // Low byte first, whatever the machine's own order: 233, 3, 0, 0 gives 233 + 3 * 256 = 1001.
    const uint32_t view = static_cast<uint32_t>(bytes[1]) | static_cast<uint32_t>(bytes[2]) << 8 |
                          static_cast<uint32_t>(bytes[3]) << 16 | static_cast<uint32_t>(bytes[4]) << 24;
    // Checked while still unsigned, so the cast to int below cannot turn a large id negative.
    if (view < 1 || view > static_cast<uint32_t>(INT32_MAX)) return std::nullopt;
    return StateView{static_cast<int>(view), bytes.subspan(1)};
}

// Writes the relay into the caller's buffer and returns the bytes used, or 0 with nothing written
// when the buffer is too small or the actor is out of range. A state with a 10-byte payload has a
// 23-byte body and needs 28.
size_t WriteStateRelay(std::span<uint8_t> out, int senderActor, const StateView& state) {
    const size_t size = 1 + 4 + state.body.size();
    if (out.size() < size || senderActor < 1 || senderActor > kMaxActorNumber) return 0;
    out[0] = static_cast<uint8_t>(ServerType::StateRelay);
    const auto actor = static_cast<uint32_t>(senderActor);
    // Actor 258 becomes 2, 1, 0, 0, the same low-byte-first order that PeekState reads.
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<uint8_t>(actor >> (8 * i));
    std::copy(state.body.begin(), state.body.end(), out.begin() + 5);
    return size;
}

std::optional<std::vector<uint8_t>> EncodeClient(const ClientMessage& m) {
    WireWriter w;
    w.U8(static_cast<uint8_t>(TypeOf(m)));
    WriteBody(w, m);
    // The writer is checked once after the whole body, so a refused value yields no bytes rather
    // than a cut-off message.
    if (!w.ok()) return std::nullopt;
    return std::move(w.bytes());
}

// `error` may be null and is written only on failure. The size cap is tested before any parsing.
std::optional<ClientMessage> DecodeClient(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<ClientMessage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxMessageBytes) return fail("message over the size cap");
    WireReader r(bytes);
    const auto type = static_cast<ClientType>(r.U8());
    // The read above already ran on an empty input; this check stops its result from being used as
    // a type.
    if (!r.ok()) return fail("empty message");
    auto m = ReadBody(type, r);
    // An unknown type has already recorded its reason on the reader, so r.error() serves both
    // failures.
    if (!m || !r.Finish()) return fail(r.error());
    return m;
}

}  // namespace smk::wire
