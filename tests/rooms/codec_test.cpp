// The room protocol's codec: every message survives a round trip byte for byte, and bytes that
// are cut short, too long, over a cap or simply wrong are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/NameText.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/ServerCodec.h"
#include "rooms/protocol/WireWriter.h"

namespace smk::wire {
namespace {

using Bytes = std::vector<uint8_t>;

// An object's state: bytes the room carries as they are (a car's are 69 long).
Bytes SampleState() {
    // Byte i is 255 - 3i, from 255 down to 51 at i = 68. No value repeats, so a shifted, swapped
    // or lost byte changes the comparison.
    Bytes b(69);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(255 - i * 3);
    return b;
}

std::vector<RpcValue> SampleParams() {
    // One value of each kind a call can carry. In the hand-written cases below the type tags are 0
    // for bool, 1 for int32, 2 for float, 3 for text and 4 for a vector, while 6 is refused as
    // unknown.
    return {true, int32_t{-7}, 2.5f, std::string("Ann's car"), Vector3{1, 2, 3}, Quaternion(0, 0, 0, 1)};
}

// Shared by the round-trip, truncation, trailing-byte and state-path tests, so a new message type
// added here is covered by all four. A second State here would also raise the count expected at
// the end of the state-path test.
std::vector<ClientMessage> ClientSamples() {
    return {
        Hello{kProtocolVersion, "Ann", "ann-42"},
        SetNickname{"Bob"},
        JoinLobby{},
        LeaveLobby{},
        CreateRoom{"Ann's Room/Elite", RoomOptions{true, false, 8}},
        JoinRoom{"Ann's Room/Elite"},
        JoinOrCreateRoom{"Room", RoomOptions{false, true, 0}},
        LeaveRoom{},
        SetRoomProperties{false, true},
        LoadScene{"Online"},
        Instantiate{1001, "Cars/Sport", {1, 2, 3}, Quaternion(0, 1, 0, 0), 0},
        Destroy{1001},
        Rpc{1001, "RPC_AssignPlayerName", RpcTarget::OthersBuffered, SampleParams()},
        State{2001, 42, 123456, SampleState()},
        KickPlayer{2, false},
        KickPlayer{1'999'999, true},
        ClockPing{0},
        ClockPing{0xFFFFFFFFu},
        SetPlayerProperties{{{"car", std::string("Sport")}, {"level", int32_t{42}}, {"nitro", 0.5f}, {"pro", true}}},
        SetPlayerProperties{},
        JoinLobby{{{"mode", std::string("drift")}}},
        JoinRandomRoom{{{"mode", std::string("drift")}}, false, "", RoomOptions{}},
        JoinRandomRoom{{}, true, "Ann's Room/Elite", RoomOptions{true, true, 8, {{"map", int32_t{2}}}}},
        CreateRoom{"Friends", [] {
                       // Built in a lambda so that the later fields can be set by name. The two
                       // times take an ordinary value and the largest a uint32_t holds, which
                       // would show a narrower field on the wire.
                       RoomOptions o{false, true, 4, {{"mode", std::string("race")}, {"night", true}}};
                       o.expectedUsers = {"bob-7", "cat-9"};
                       o.emptyRoomTtlMs = 30'000;
                       o.playerTtlMs = 0xFFFFFFFFu;
                       return o;
                   }()},
        SetRoomCustomProperties{{{"laps", int32_t{3}}}},
        SetExpectedUsers{{"bob-7"}},
        SetExpectedUsers{},
        RejoinRoom{"Room", Token{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 255}},
    };
}

// Feeds the server round-trip and truncation tests. Several types appear twice, once filled and
// once empty or with another flag, so that zero counts and both values of a bool are encoded as
// well.
std::vector<ServerMessage> ServerSamples() {
    return {
        Welcome{kProtocolVersion},
        LobbyJoined{},
        LobbyLeft{},
        RoomList{{RoomInfo{"A/Elite", true, true, 3, 8, false}, RoomInfo{"B", false, false, 0, 0, true}}},
        RoomList{},
        JoinedRoom{true, RoomInfo{"A", true, true, 2, 8, false}, 2, 1, {{1, "Ann", false}, {2, "Bob", true}}},
        JoinFailed{{RoomOperation::Join, JoinFailReason::RoomFull, "A"}},
        LeftRoom{},
        PlayerEntered{{3, "Cat", false}},
        PlayerLeft{3},
        MasterSwitched{2},
        PlayerRenamed{{2, "Bobby", false}},
        RoomProperties{true, false},
        Instantiated{1, Instantiate{1002, "Cars/Sport", {4, 5, 6}, Quaternion(), 7}},
        Destroyed{1001},
        RpcRelay{1, 1001, "KickPlayerRPC", SampleParams()},
        StateRelay{2, State{2001, 42, 123456, SampleState()}},
        SceneToLoad{"Online"},
        JoinFailed{{RoomOperation::JoinOrCreate, JoinFailReason::TooSoon, "A"}},
        JoinFailed{{RoomOperation::Join, JoinFailReason::Banned, "A"}},
        Kicked{false},
        Kicked{true},
        ClockPong{123, 0xFFFFFFFFu},
        PlayerPropertiesChanged{3, {{"badge", int32_t{2}}, {"car", std::string("Caf\xC3\xA9")}}},
        PlayerPropertiesChanged{1'999'999, {}},
        Welcome{kProtocolVersion, Token{9, 8, 7}},
        RoomCustomProperties{{{"mode", std::string("drift")}, {"laps", int32_t{3}}}},
        RoomList{{RoomInfo{"P", true, true, 1, 4, false, {{"mode", std::string("drift")}}}}},
        PlayerActivity{2, false},
        PlayerActivity{2, true},
        JoinFailed{{RoomOperation::JoinRandom, JoinFailReason::NoMatchingRoom, ""}},
        JoinFailed{{RoomOperation::Rejoin, JoinFailReason::RoomNotFound, "A"}},
    };
}

// Compares the kind of message and its re-encoded bytes, which needs no equality operator on the
// message types. A codec that swapped two fields the same way in both directions would still pass,
// which is why DecodedFieldsAreTheSentOnes looks at the values themselves.
TEST(RoomCodec, EveryClientMessageRoundTripsByteForByte) {
    for (const auto& m : ClientSamples()) {
        auto bytes = EncodeClient(m);
        // ASSERT and not EXPECT, because the next lines dereference the result.
        ASSERT_TRUE(bytes) << "type " << int(TypeOf(m));
        std::string error;
        auto back = DecodeClient(*bytes, &error);
        ASSERT_TRUE(back) << "type " << int(TypeOf(m)) << ": " << error;
        EXPECT_EQ(back->index(), m.index());
        // Both sides are optional, so a failed second encoding compares unequal to the first bytes
        // instead of being dereferenced.
        EXPECT_EQ(EncodeClient(*back), bytes);
    }
}

TEST(RoomCodec, EveryServerMessageRoundTripsByteForByte) {
    for (const auto& m : ServerSamples()) {
        auto bytes = EncodeServer(m);
        ASSERT_TRUE(bytes) << "type " << int(TypeOf(m));
        std::string error;
        auto back = DecodeServer(*bytes, &error);
        ASSERT_TRUE(back) << "type " << int(TypeOf(m)) << ": " << error;
        EXPECT_EQ(back->index(), m.index());
        EXPECT_EQ(EncodeServer(*back), bytes);
    }
}

// Checks values against what was put in, for the two messages with the most varied contents: a
// call with every parameter type, and a relayed state.
TEST(RoomCodec, DecodedFieldsAreTheSentOnes) {
    auto rpc = DecodeClient(*EncodeClient(Rpc{1001, "RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered,
                                              SampleParams()}));
    ASSERT_TRUE(rpc);
    const auto& r = std::get<Rpc>(*rpc);
    EXPECT_EQ(r.viewId, 1001);
    EXPECT_EQ(r.method, "RPC_ApplyCarBodyCustomization");
    EXPECT_EQ(r.target, RpcTarget::AllBuffered);
    // Stops the test if the count is wrong, since the lines below index all six.
    ASSERT_EQ(r.params.size(), 6u);
    // std::get throws when the variant holds another type, so each line checks the parameter's
    // type along with its value.
    EXPECT_EQ(std::get<bool>(r.params[0]), true);
    EXPECT_EQ(std::get<int32_t>(r.params[1]), -7);
    EXPECT_EQ(std::get<float>(r.params[2]), 2.5f);
    EXPECT_EQ(std::get<std::string>(r.params[3]), "Ann's car");
    EXPECT_EQ(std::get<Vector3>(r.params[4]).z, 3.f);
    EXPECT_EQ(std::get<Quaternion>(r.params[5]).w, 1.f);

    auto state = DecodeServer(*EncodeServer(StateRelay{2, State{2001, 42, 123456, SampleState()}}));
    ASSERT_TRUE(state);
    const auto& s = std::get<StateRelay>(*state);
    // The sender travels in the relay message around the state; the State that a client sends has
    // no such field.
    EXPECT_EQ(s.senderActor, 2);
    EXPECT_EQ(s.state.sequence, 42u);
    EXPECT_EQ(s.state.sentAtMs, 123456u);
    EXPECT_EQ(s.state.payload, SampleState());
}

// Every proper prefix must fail, including the empty one. This means that a field at the end of a
// message cannot be optional and that an empty list must still write its count:
// SetPlayerProperties cut down to its type byte is refused, so the message without properties
// cannot be that byte alone.
TEST(RoomCodec, EveryTruncationIsRefused) {
    for (const auto& m : ClientSamples()) {
        const Bytes bytes = *EncodeClient(m);
        // Stops one short of the full size, because the whole message is valid.
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(DecodeClient(std::span(bytes.data(), n))) << "type " << int(TypeOf(m)) << " cut at " << n;
    }
    for (const auto& m : ServerSamples()) {
        const Bytes bytes = *EncodeServer(m);
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(DecodeServer(std::span(bytes.data(), n))) << "type " << int(TypeOf(m)) << " cut at " << n;
    }
}

// The decoder has to use up its input exactly. One extra zero after a valid message is enough to
// refuse it, so data cannot ride along unnoticed behind the last field.
TEST(RoomCodec, TrailingBytesAreRefused) {
    for (const auto& m : ClientSamples()) {
        Bytes bytes = *EncodeClient(m);
        bytes.push_back(0);
        EXPECT_FALSE(DecodeClient(bytes)) << "type " << int(TypeOf(m));
    }
}

TEST(RoomCodec, OversizedMessagesAreRefusedBothWays) {
    Bytes big(kMaxMessageBytes + 1, 0);
    // A real client type, so the refusal is not about an unknown message.
    big[0] = static_cast<uint8_t>(ClientType::JoinLobby);
    std::string error;
    EXPECT_FALSE(DecodeClient(big, &error));
    // The text is compared because the zeros after the message could also be refused as trailing
    // bytes; this shows that the size was the reason.
    EXPECT_EQ(error, "message over the size cap");
    EXPECT_FALSE(DecodeServer(big));

    // Thirty-one texts of a kilobyte each would make a message far over the cap: not encoded.
    std::vector<RpcValue> params(kMaxRpcParams - 1, RpcValue{std::string(kMaxRpcStringBytes, 'x')});
    // The number of parameters is one below its cap and each text is exactly at its own, so only
    // the total size is left to refuse the call.
    EXPECT_FALSE(EncodeClient(Rpc{1001, "ChatLine", RpcTarget::Others, params}));
}

// Raw bytes: a type, then fields written by hand so that they can break the rules.
struct Raw {
    WireWriter w;
    // The type byte always comes first; the calls chained after it append fields in wire order.
    explicit Raw(uint8_t type) { w.U8(type); }
    Raw& U8(uint8_t v) { w.U8(v); return *this; }
    Raw& U16(uint16_t v) { w.U16(v); return *this; }
    Raw& U32(uint32_t v) { w.U32(v); return *this; }
    // Writes a float by its bit pattern, so that a NaN reaches the decoder exactly as chosen.
    Raw& F32Bits(uint32_t bits) { w.U32(bits); return *this; }
    // A 16-bit byte count and then the bytes, with no check of length or UTF-8, so that a case can
    // hold text the encoder would refuse.
    Raw& Text(const std::string& s) {
        w.U16(static_cast<uint16_t>(s.size()));
        for (char c : s) w.U8(static_cast<uint8_t>(c));
        return *this;
    }
    // Writes n zero floats, which is 4n zero bytes. It also serves as plain filler: Floats(17)
    // gives 68 bytes of a state.
    Raw& Floats(int n) {
        for (int i = 0; i < n; ++i) w.U32(0);
        return *this;
    }
    Bytes bytes() { return w.bytes(); }
};

constexpr uint8_t C(ClientType t) { return static_cast<uint8_t>(t); }
constexpr uint8_t S(ServerType t) { return static_cast<uint8_t>(t); }
// A quiet NaN: all exponent bits set, and the top bit of the fraction.
constexpr uint32_t kNaNBits = 0x7FC00000u;

TEST(RoomCodec, BrokenClientMessagesAreRefused) {
    // One byte over each cap; CapsAreExactBoundaries takes the same texts at exactly the cap.
    const std::string over32(kMaxNicknameBytes + 1, 'n');
    const std::string over64(kMaxRoomNameBytes + 1, 'r');
    struct Case {
        // Printed when a check fails, to tell which row it was.
        const char* what;
        Bytes bytes;
    };
    // Several rows miss by the smallest step. The state that promises 69 bytes brings 17 floats,
    // or 68; the rejoin brings 12 bytes of a 16-byte token; 65 players is one over the 64 accepted
    // below. "level" before "car" breaks the rule that property keys rise, and a repeated key
    // breaks it too. A call with a sender appended is refused, so a client cannot name the actor
    // it speaks for.
    const Case cases[] = {
        {"empty", {}},
        {"unknown type 0", Raw(0).bytes()},
        {"unknown type 0xFF", Raw(0xFF).bytes()},
        {"a server type", Raw(S(ServerType::Welcome)).U16(1).bytes()},
        {"nickname over its cap", Raw(C(ClientType::SetNickname)).Text(over32).bytes()},
        {"a kick of actor 0", Raw(C(ClientType::KickPlayer)).U32(0).U8(0).bytes()},
        {"a kick without its ban flag", Raw(C(ClientType::KickPlayer)).U32(2).bytes()},
        {"room name over its cap", Raw(C(ClientType::JoinRoom)).Text(over64).bytes()},
        {"text length past the end", Raw(C(ClientType::JoinRoom)).U16(200).U8('a').bytes()},
        {"overlong UTF-8", Raw(C(ClientType::JoinRoom)).Text("\xC0\x80").bytes()},
        {"lone continuation byte", Raw(C(ClientType::JoinRoom)).Text("a\x80").bytes()},
        {"UTF-16 surrogate", Raw(C(ClientType::JoinRoom)).Text("\xED\xA0\x80").bytes()},
        {"past U+10FFFF", Raw(C(ClientType::JoinRoom)).Text("\xF4\x90\x80\x80").bytes()},
        {"cut sequence", Raw(C(ClientType::JoinRoom)).Text("\xE2\x82").bytes()},
        {"newline", Raw(C(ClientType::SetNickname)).Text("a\nb").bytes()},
        {"delete", Raw(C(ClientType::SetNickname)).Text("a\x7F").bytes()},
        {"flag 2", Raw(C(ClientType::SetRoomProperties)).U8(2).U8(0).bytes()},
        {"unknown option bits", Raw(C(ClientType::CreateRoom)).Text("R").U8(0x04).U8(4).bytes()},
        {"maximum players over the cap", Raw(C(ClientType::CreateRoom)).Text("R").U8(3).U8(65).bytes()},
        {"view id 0", Raw(C(ClientType::Destroy)).U32(0).bytes()},
        {"view id past int32", Raw(C(ClientType::Destroy)).U32(0x80000000u).bytes()},
        {"unknown target", Raw(C(ClientType::Rpc)).U32(1001).Text("M").U8(4).U8(0).bytes()},
        {"too many params", Raw(C(ClientType::Rpc)).U32(1001).Text("M").U8(0).U8(kMaxRpcParams + 1).bytes()},
        {"params promised, not there", Raw(C(ClientType::Rpc)).U32(1001).Text("M").U8(0).U8(20).U8(0).U8(1).bytes()},
        {"unknown param type", Raw(C(ClientType::Rpc)).U32(1001).Text("M").U8(0).U8(1).U8(6).U8(0).bytes()},
        {"NaN param", Raw(C(ClientType::Rpc)).U32(1001).Text("M").U8(0).U8(1).U8(2).F32Bits(kNaNBits).bytes()},
        {"empty state", Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(0).bytes()},
        {"state over its cap", Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(kMaxObjectStateBytes + 1)
                                   .Floats(33).bytes()},
        {"state bytes promised, not there", Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(69).Floats(17).bytes()},
        {"trailing sender", Raw(C(ClientType::Rpc)).U32(1001).Text("M").U8(0).U8(0).U32(1).bytes()},
        {"property keys out of order",
         Raw(C(ClientType::SetPlayerProperties)).U8(2).Text("level").U8(1).U32(1).Text("car").U8(0).U8(1).bytes()},
        {"a property key twice",
         Raw(C(ClientType::SetPlayerProperties)).U8(2).Text("car").U8(0).U8(1).Text("car").U8(0).U8(0).bytes()},
        {"an empty property key", Raw(C(ClientType::SetPlayerProperties)).U8(1).Text("").U8(0).U8(1).bytes()},
        {"a vector property", Raw(C(ClientType::SetPlayerProperties)).U8(1).Text("at").U8(4).Floats(3).bytes()},
        {"more properties than a player holds",
         Raw(C(ClientType::SetPlayerProperties)).U8(kMaxPlayerProperties + 1).Floats(40).bytes()},
        {"an empty expected user", Raw(C(ClientType::SetExpectedUsers)).U8(1).Text("").bytes()},
        {"more expected users than seats held",
         Raw(C(ClientType::SetExpectedUsers)).U8(kMaxExpectedUsers + 1).Floats(9).bytes()},
        {"a rejoin without its whole token", Raw(C(ClientType::RejoinRoom)).Text("R").U32(0).U32(0).U32(0).bytes()},
        {"a property text over its cap", Raw(C(ClientType::SetPlayerProperties)).U8(1).Text("car").U8(3)
                                             .Text(std::string(kMaxPropertyTextBytes + 1, 'c')).bytes()},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeClient(c.bytes, &error)) << c.what;
        // A refusal must also give its reason, whichever rule was broken.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// The other side of the refusal tests: values exactly at a cap decode, and the encoder refuses
// what lies one past it.
TEST(RoomCodec, CapsAreExactBoundaries) {
    const std::string nick32(kMaxNicknameBytes, 'n');
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::SetNickname)).Text(nick32).bytes()));
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::JoinRoom)).Text(std::string(kMaxRoomNameBytes, 'r')).bytes()));
    // Well-formed characters of two and four bytes are accepted, so the UTF-8 check does not limit
    // names to ASCII.
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::JoinRoom)).Text("Café \xF0\x9F\x9A\x97").bytes()));
    // The hand-made layouts of the refusal cases are right: with good values they decode.
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(69).Floats(17).U8(0x0F).bytes()));
    // The cap has to be a multiple of four for the floats to fill the promised length exactly.
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(kMaxObjectStateBytes)
                                 .Floats(kMaxObjectStateBytes / 4).bytes()));
    // Target 3 is accepted here and 4 is refused above, which pins the end of the range. The one
    // parameter is a float of zero.
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::Rpc)).U32(1001).Text("M").U8(3).U8(1).U8(2).Floats(1).bytes()));
    // After the name come the option bits, the player limit, two empty lists and the two 32-bit
    // times. Both known option bits are set and 64 is the highest limit taken.
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::CreateRoom)).Text("R").U8(3).U8(64).U8(0).U8(0).U32(0).U32(0).bytes()));
    // The same two properties as in the out-of-order case, now with "car" before "level".
    EXPECT_TRUE(DecodeClient(
        Raw(C(ClientType::SetPlayerProperties)).U8(2).Text("car").U8(0).U8(1).Text("level").U8(1).U32(1).bytes()));
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::SetPlayerProperties)).U8(1).Text(std::string(kMaxPropertyKeyBytes, 'k'))
                                 .U8(3).Text(std::string(kMaxPropertyTextBytes, 'c')).bytes()));
    // The encoder keeps the key rules as well, so a bad key fails at the sender and never reaches
    // the wire.
    EXPECT_FALSE(EncodeClient(SetPlayerProperties{{{std::string(kMaxPropertyKeyBytes + 1, 'k'), true}}}));
    EXPECT_FALSE(EncodeClient(SetPlayerProperties{{{"", true}}}));
    // Value 7 sets all three known record bits, where the refusal case uses 0x08. The last byte is
    // the record's own property count.
    EXPECT_TRUE(DecodeServer(Raw(S(ServerType::RoomList)).U8(1).Text("A").U8(7).U8(64).U8(64).U8(0).bytes()));
    // Eight names are written out to match the count byte, so a change of kMaxExpectedUsers needs
    // this list changed with it.
    EXPECT_TRUE(DecodeClient(Raw(C(ClientType::SetExpectedUsers)).U8(kMaxExpectedUsers).Text("a").Text("b").Text("c")
                                 .Text("d").Text("e").Text("f").Text("g").Text("h").bytes()));
    EXPECT_FALSE(EncodeClient(SetNickname{nick32 + "n"}));
    EXPECT_FALSE(EncodeClient(JoinRoom{std::string(kMaxRoomNameBytes + 1, 'r')}));
    EXPECT_FALSE(EncodeClient(JoinRoom{"bad\x01"}));
    // One parameter too many is refused and the exact cap on the next line is encoded. The small
    // integers keep the total size from being the cause.
    EXPECT_FALSE(EncodeClient(Rpc{1001, "M", RpcTarget::All, std::vector<RpcValue>(kMaxRpcParams + 1, RpcValue{1})}));
    EXPECT_TRUE(EncodeClient(Rpc{1001, "M", RpcTarget::All, std::vector<RpcValue>(kMaxRpcParams, RpcValue{1})}));
    EXPECT_FALSE(EncodeClient(Rpc{1001, "M", RpcTarget::All, {std::numeric_limits<float>::quiet_NaN()}}));
}

// The client must refuse bad server messages just as strictly. The number rows sit next to the
// last known value where they can: failure reason 10 follows "no matching room" and operation 5
// follows rejoin, so adding an enum value means moving these rows.
TEST(RoomCodec, BrokenServerMessagesAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A count is checked against the data behind it as well as its cap: the list promising 40
    // records brings only the start of one.
    const Case cases[] = {
        {"a client type", Raw(C(ClientType::JoinLobby)).bytes()},
        {"actor 0", Raw(S(ServerType::PlayerLeft)).U32(0).bytes()},
        {"actor past the cap", Raw(S(ServerType::MasterSwitched)).U32(kMaxActorNumber + 1).bytes()},
        {"too many room records", Raw(S(ServerType::RoomList)).U8(kMaxRoomListRecords + 1).bytes()},
        {"records promised, not there", Raw(S(ServerType::RoomList)).U8(40).Text("A").U8(0).U8(0).U8(0).bytes()},
        {"unknown record bits", Raw(S(ServerType::RoomList)).U8(1).Text("A").U8(0x08).U8(0).U8(0).bytes()},
        {"player count over the cap", Raw(S(ServerType::RoomList)).U8(1).Text("A").U8(3).U8(65).U8(8).bytes()},
        {"unknown failure reason", Raw(S(ServerType::JoinFailed)).U8(0).U8(99).Text("A").bytes()},
        {"the reason after no matching room", Raw(S(ServerType::JoinFailed)).U8(0).U8(10).Text("A").bytes()},
        {"the operation after rejoin", Raw(S(ServerType::JoinFailed)).U8(5).U8(0).Text("A").bytes()},
        {"more room properties than a room holds",
         Raw(S(ServerType::RoomCustomProperties)).U8(kMaxRoomProperties + 1).Floats(30).bytes()},
        {"a welcome without its token", Raw(S(ServerType::Welcome)).U16(kProtocolVersion).U32(0).bytes()},
        {"a kick notice that is not a bool", Raw(S(ServerType::Kicked)).U8(2).bytes()},
        {"a clock answer without the server's time", Raw(S(ServerType::ClockPong)).U32(1).bytes()},
        {"unknown operation", Raw(S(ServerType::JoinFailed)).U8(9).U8(0).Text("A").bytes()},
        {"too many players", Raw(S(ServerType::JoinedRoom)).U8(0).Text("A").U8(3).U8(8).U32(1).U32(1)
                                 .U8(kMaxPlayersPerRoom + 1).bytes()},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeServer(c.bytes)) << c.what;
}

// Cleaning repairs a name where the decoder would refuse it: control characters and bytes that are
// not UTF-8 are dropped, not replaced, and the rest is cut to the cap.
TEST(RoomCodec, NamesAreCleanedToTheirCap) {
    EXPECT_EQ(CleanName("Ann", kMaxNicknameBytes), "Ann");
    EXPECT_EQ(CleanName("A\nn\x01n", kMaxNicknameBytes), "Ann");
    // The literal is split after \xC0 because B is a hex digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(CleanName("Bad\xFF\xC0" "Byte", kMaxNicknameBytes), "BadByte");
    // Cut at a character boundary: the three-byte euro sign does not fit in the last two bytes.
    const std::string thirty(30, 'x');
    // 30 bytes and the 3 of the sign make 33, one over the cap of 32. The sign goes as a whole,
    // leaving 30 bytes and no broken character.
    EXPECT_EQ(CleanName(thirty + "\xE2\x82\xAC", kMaxNicknameBytes), thirty);
    EXPECT_EQ(CleanName(std::string(100, 'y'), kMaxNicknameBytes).size(), kMaxNicknameBytes);
}

}  // namespace
}  // namespace smk::wire

namespace smk::wire {
namespace {

// The relay's hot path reads a state without decoding it: it must take exactly what the decoder
// takes, and send exactly what the encoder would.
TEST(RoomCodec, TheStatePathTakesWhatTheDecoderTakesAndRelaysTheSameBytes) {
    // Gathers valid states, other messages and damaged states, so that both readers are asked
    // about the same bytes.
    std::vector<Bytes> inputs;
    for (const auto& m : ClientSamples()) inputs.push_back(*EncodeClient(m));
    const Bytes good = *EncodeClient(State{2001, 42, 123456, SampleState()});
    // Adds every proper prefix of the state, from empty to one byte short, but not the whole
    // state, which is already among the samples.
    for (size_t cut = 0; cut < good.size(); ++cut) inputs.emplace_back(good.begin(), good.begin() + cut);
    Bytes longer = good;
    longer.push_back(0);
    inputs.push_back(longer);
    Bytes zeroView = good;
    // The view id fills bytes 1 to 4, after the type byte. Zero is not a valid id.
    zeroView[1] = zeroView[2] = zeroView[3] = zeroView[4] = 0;
    inputs.push_back(zeroView);
    Bytes highView = good;
    // The id is sent low byte first, so byte 4 is the highest. Setting it to 0x80 turns 2001 into
    // 0x800007D1, which is past the int32 range.
    highView[4] = 0x80;
    inputs.push_back(highView);
    Bytes emptyState = Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(0).bytes();
    inputs.push_back(emptyState);
    inputs.push_back(Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(kMaxObjectStateBytes)
                         .Floats(kMaxObjectStateBytes / 4).bytes());
    // The payload is as long as its length byte says, so the cap is the only rule broken.
    inputs.push_back(Raw(C(ClientType::State)).U32(1001).U32(1).U32(1).U8(kMaxObjectStateBytes + 1)
                         .Floats(kMaxObjectStateBytes / 4).U8(0).bytes());
    int states = 0;
    for (const auto& bytes : inputs) {
        const auto decoded = DecodeClient(bytes);
        // A message of another kind may decode well and still has to be turned down by PeekState.
        const bool isState = decoded && std::holds_alternative<State>(*decoded);
        const auto peeked = PeekState(bytes);
        // Agreement is needed in both directions: a state missed by the fast path would be lost,
        // and one wrongly taken would be relayed without the decoder's checks. ASSERT also guards
        // the dereference below.
        ASSERT_EQ(peeked.has_value(), isState) << "input of " << bytes.size() << " bytes";
        if (!isState) continue;
        ++states;
        EXPECT_EQ(peeked->viewId, std::get<State>(*decoded).viewId);
        // Sized by the relay cap; the input with the largest payload goes through here and shows
        // that it fits.
        std::array<uint8_t, kMaxStateRelayBytes> out{};
        // Actor 7 stands for the sender, which the client's bytes do not contain and the relay has
        // to add.
        const size_t n = WriteStateRelay(out, 7, *peeked);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n)),
                  *EncodeServer(StateRelay{7, std::get<State>(*decoded)}));
    }
    // Without this count the test would also pass if both readers refused every input and nothing
    // was ever compared.
    EXPECT_EQ(states, 2) << "the sample and the one at the cap";
}

}  // namespace
}  // namespace smk::wire
