/*
 * Encodes and decodes the field groups that messages share, as pairs of functions that must touch
 * the same fields in the same order. Neither side stops at a bad value: a writer marks WireWriter
 * failed and goes on, a reader records the error in WireReader and returns a partly filled value.
 * Callers therefore have to look at the writer's or reader's ok state before they use a result.
 * Lists carry a one-byte count, and variant values carry a one-byte tag in front.
 */
#include "rooms/protocol/WireValues.h"

#include <cstdint>
#include <limits>

#include "rooms/protocol/ProtocolLimits.h"

namespace smk::wire {

namespace {
constexpr uint8_t kOpenBit = 1u << 0;
constexpr uint8_t kVisibleBit = 1u << 1;
constexpr uint8_t kRemovedBit = 1u << 2;
// Two masks, because the removed bit belongs to room records alone: flags of 4 pass in
// ReadRoomRecord and fail in ReadLimits.
constexpr uint8_t kOptionBits = kOpenBit | kVisibleBit;
constexpr uint8_t kRecordBits = kOpenBit | kVisibleBit | kRemovedBit;

// The writers send a variant's index() as the tag, so these numbers must follow the order of the
// alternatives in PropertyValue and RpcValue. Reordering either variant changes what the readers
// make of the bytes.
enum class ParamTag : uint8_t { Bool = 0, Int = 1, Float = 2, Text = 3, Vec3 = 4, Quat = 5 };
constexpr size_t kParamMinBytes = 2;  // a tag and a flag

uint8_t Flags(bool open, bool visible, bool removed = false) {
    return static_cast<uint8_t>((open ? kOpenBit : 0) | (visible ? kVisibleBit : 0) | (removed ? kRemovedBit : 0));
}

void ReadPlayerCounts(WireReader& r, RoomInfo& room) {
    // Both counts are stored before the check, so after a failure the room holds values over the
    // cap and must be thrown away with the message.
    room.playerCount = r.U8();
    room.maxPlayers = r.U8();
    if (room.playerCount > kMaxPlayersPerRoom || room.maxPlayers > kMaxPlayersPerRoom)
        r.Fail("a player count is over the room cap");
}
}  // namespace

void WriteViewId(WireWriter& w, int viewId) {
    // The value is still written after the failure; the writer's ok() is what keeps it from being
    // sent.
    if (viewId < 1) w.Fail();
    w.U32(static_cast<uint32_t>(viewId));
}

int ReadViewId(WireReader& r) {
    const uint32_t v = r.U32();
    // The upper bound keeps the cast below from turning negative: 0x80000000 would become the
    // lowest int. The ok() test leaves a failed read, which gives 0, to its own error.
    if (r.ok() && (v < 1 || v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))) {
        r.Fail("a view id is out of range");
        return 0;
    }
    return static_cast<int>(v);
}

void WriteActor(WireWriter& w, int actor) {
    if (actor < 1 || actor > kMaxActorNumber) w.Fail();
    w.I32(actor);
}

int ReadActor(WireReader& r) {
    const int32_t v = r.I32();
    if (r.ok() && (v < 1 || v > kMaxActorNumber)) {
        r.Fail("an actor number is out of range");
        return 0;
    }
    return v;
}

void WriteLimits(WireWriter& w, bool open, bool visible, int maxPlayers) {
    w.U8(Flags(open, visible));
    // Checked on the int, before the cast: 256 would otherwise travel as 0. Zero itself is
    // accepted.
    if (maxPlayers < 0 || maxPlayers > kMaxPlayersPerRoom) w.Fail();
    w.U8(static_cast<uint8_t>(maxPlayers));
}

void ReadLimits(WireReader& r, bool& open, bool& visible, int& maxPlayers) {
    const uint8_t flags = r.U8();
    // Bits outside the mask reject the message rather than being ignored, so a new flag needs both
    // sides to know it.
    if (flags & ~kOptionBits) r.Fail("unknown room option bits");
    open = flags & kOpenBit;
    visible = flags & kVisibleBit;
    maxPlayers = r.U8();
    if (maxPlayers > kMaxPlayersPerRoom) r.Fail("maximum players over the room cap");
}

void WriteUsers(WireWriter& w, const std::vector<std::string>& users) {
    w.Count8(users.size(), kMaxExpectedUsers);
    for (const auto& u : users) {
        if (u.empty()) w.Fail();
        w.Str(u, kMaxNicknameBytes);
    }
}

std::vector<std::string> ReadUsers(WireReader& r) {
    // Two bytes of text length and at least one byte of text, since an empty id is refused.
    constexpr size_t kUserMinBytes = 3;
    const size_t n = r.Count8(kMaxExpectedUsers, kUserMinBytes);
    std::vector<std::string> users;
    // The ok() test ends the loop at the first bad entry; without it the remaining rounds would
    // append empty strings.
    for (size_t i = 0; i < n && r.ok(); ++i) {
        users.push_back(r.Str(kMaxNicknameBytes));
        if (r.ok() && users.back().empty()) r.Fail("an empty user id");
    }
    return users;
}

void WriteOptions(WireWriter& w, const RoomOptions& o) {
    WriteLimits(w, o.isOpen, o.isVisible, o.maxPlayers);
    WriteProperties(w, o.properties, kMaxRoomProperties);
    WriteUsers(w, o.expectedUsers);
    w.U32(o.emptyRoomTtlMs);
    w.U32(o.playerTtlMs);
}

RoomOptions ReadOptions(WireReader& r) {
    // Reads in the order WriteOptions writes. Nothing on the wire names the fields, so a swap on
    // one side alone would shift every later value.
    RoomOptions o;
    ReadLimits(r, o.isOpen, o.isVisible, o.maxPlayers);
    o.properties = ReadProperties(r, kMaxRoomProperties);
    o.expectedUsers = ReadUsers(r);
    o.emptyRoomTtlMs = r.U32();
    o.playerTtlMs = r.U32();
    return o;
}

void WriteToken(WireWriter& w, const Token& t) {
    // No length goes on the wire; both sides walk the size of Token, so changing that size changes
    // the message layout.
    for (uint8_t b : t) w.U8(b);
}

Token ReadToken(WireReader& r) {
    Token t{};
    for (auto& b : t) b = r.U8();
    return t;
}

void WriteRoomRecord(WireWriter& w, const RoomInfo& room) {
    w.Str(room.name, kMaxRoomNameBytes);
    w.U8(Flags(room.isOpen, room.isVisible, room.removedFromList));
    if (room.playerCount < 0 || room.playerCount > kMaxPlayersPerRoom) w.Fail();
    if (room.maxPlayers < 0 || room.maxPlayers > kMaxPlayersPerRoom) w.Fail();
    w.U8(static_cast<uint8_t>(room.playerCount));
    w.U8(static_cast<uint8_t>(room.maxPlayers));
    WriteProperties(w, room.properties, kMaxRoomProperties);
}

RoomInfo ReadRoomRecord(WireReader& r) {
    // The smallest record is a 2-byte name length, a flag byte, two count bytes and a property
    // count of zero, 6 bytes in all. That is kRoomRecordMinBytes, which has to follow any change
    // to these fields.
    RoomInfo room;
    room.name = r.Str(kMaxRoomNameBytes);
    const uint8_t flags = r.U8();
    if (flags & ~kRecordBits) r.Fail("unknown room record bits");
    room.isOpen = flags & kOpenBit;
    room.isVisible = flags & kVisibleBit;
    room.removedFromList = flags & kRemovedBit;
    ReadPlayerCounts(r, room);
    room.properties = ReadProperties(r, kMaxRoomProperties);
    return room;
}

void WriteProperties(WireWriter& w, const Properties& props, size_t cap) {
    w.Count8(props.size(), cap);
    // Keys go out in the container's own iteration order, and ReadProperties refuses any order
    // that is not strictly ascending.
    for (const auto& [key, value] : props) {
        if (key.empty()) w.Fail();
        w.Str(key, kMaxPropertyKeyBytes);
        w.U8(static_cast<uint8_t>(value.index()));
        std::visit(
            [&w](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // Chosen at compile time for each alternative. The last branch takes whatever is
                // left, which is the text, so a new alternative needs a branch of its own.
                if constexpr (std::is_same_v<T, bool>) w.Bool(x);
                else if constexpr (std::is_same_v<T, int32_t>) w.I32(x);
                else if constexpr (std::is_same_v<T, float>) w.F32(x);
                else w.Str(x, kMaxPropertyTextBytes);
            },
            value);
    }
}

Properties ReadProperties(WireReader& r, size_t cap) {
    constexpr size_t kPropertyMinBytes = 5;  // a one-byte key, a tag and a bool
    const size_t n = r.Count8(cap, kPropertyMinBytes);
    Properties props;
    std::string last;
    for (size_t i = 0; i < n && r.ok(); ++i) {
        std::string key = r.Str(kMaxPropertyKeyBytes);
        // Comparing with the previous key is enough to catch repeats too: "a", "b", "a" fails at
        // the third key, and "a", "a" at the second.
        if (r.ok() && (key.empty() || (i > 0 && !(last < key)))) {
            r.Fail("property keys empty, repeated or out of order");
            break;
        }
        PropertyValue value;
        // Properties take the first four tags only; the vector and rotation tags that ReadParams
        // accepts end in the default here.
        switch (static_cast<ParamTag>(r.U8())) {
            case ParamTag::Bool: value = r.Bool(); break;
            case ParamTag::Int: value = r.I32(); break;
            case ParamTag::Float: value = r.F32(); break;
            case ParamTag::Text: value = r.Str(kMaxPropertyTextBytes); break;
            default: r.Fail("unknown property type"); break;
        }
        // Copied before the move on the next line, which may leave key empty and spoil the next
        // comparison.
        last = key;
        props.emplace(std::move(key), std::move(value));
    }
    return props;
}

void WritePlayer(WireWriter& w, const PlayerRecord& p) {
    WriteActor(w, p.actorNumber);
    w.Str(p.nickname, kMaxNicknameBytes);
    w.Bool(p.inactive);
}

PlayerRecord ReadPlayer(WireReader& r) {
    // An actor number of 4 bytes, an empty nickname's 2-byte length and the flag make 7, the value
    // of kPlayerRecordMinBytes.
    PlayerRecord p;
    p.actorNumber = ReadActor(r);
    p.nickname = r.Str(kMaxNicknameBytes);
    p.inactive = r.Bool();
    return p;
}

void WriteParams(WireWriter& w, const std::vector<RpcValue>& params) {
    w.Count8(params.size(), kMaxRpcParams);
    for (const auto& v : params) {
        w.U8(static_cast<uint8_t>(v.index()));
        std::visit(
            [&w](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>) w.Bool(x);
                else if constexpr (std::is_same_v<T, int32_t>) w.I32(x);
                else if constexpr (std::is_same_v<T, float>) w.F32(x);
                else if constexpr (std::is_same_v<T, std::string>) w.Str(x, kMaxRpcStringBytes);
                else if constexpr (std::is_same_v<T, Vector3>) w.Vec3(x);
                else w.Quat(x);
            },
            v);
    }
}

std::vector<RpcValue> ReadParams(WireReader& r) {
    const size_t n = r.Count8(kMaxRpcParams, kParamMinBytes);
    std::vector<RpcValue> params;
    // Count8 has bounded n by the cap and by half the bytes left, so a forged count cannot make
    // this reserve large.
    params.reserve(n);
    for (size_t i = 0; i < n && r.ok(); ++i) {
        switch (static_cast<ParamTag>(r.U8())) {
            case ParamTag::Bool: params.emplace_back(r.Bool()); break;
            case ParamTag::Int: params.emplace_back(r.I32()); break;
            case ParamTag::Float: params.emplace_back(r.F32()); break;
            case ParamTag::Text: params.emplace_back(r.Str(kMaxRpcStringBytes)); break;
            case ParamTag::Vec3: params.emplace_back(r.Vec3()); break;
            case ParamTag::Quat: params.emplace_back(r.Quat()); break;
            default: r.Fail("unknown parameter type"); break;
        }
    }
    return params;
}

void WriteState(WireWriter& w, const State& s) {
    WriteViewId(w, s.viewId);
    w.U32(s.sequence);
    w.U32(s.sentAtMs);
    // The payload has a one-byte length and may not be empty, so a state without payload, or with
    // more than 255 bytes, fails the writer.
    w.Bytes(s.payload, kMaxObjectStateBytes);
}

State ReadState(WireReader& r) {
    State s;
    s.viewId = ReadViewId(r);
    s.sequence = r.U32();
    s.sentAtMs = r.U32();
    s.payload = r.Bytes(kMaxObjectStateBytes);
    return s;
}

void WriteObject(WireWriter& w, const Instantiate& o) {
    WriteViewId(w, o.viewId);
    w.Str(o.templateName, kMaxTemplateNameBytes);
    w.Vec3(o.position);
    w.Quat(o.rotation);
    // Checked before the cast, which would fold 256 into group 0.
    if (o.group < 0 || o.group > kMaxInterestGroup) w.Fail();
    w.U8(static_cast<uint8_t>(o.group));
}

Instantiate ReadObject(WireReader& r) {
    Instantiate o;
    o.viewId = ReadViewId(r);
    o.templateName = r.Str(kMaxTemplateNameBytes);
    o.position = r.Vec3();
    o.rotation = r.Quat();
    o.group = r.U8();
    return o;
}

}  // namespace smk::wire
