// Broken and hostile input: a malformed, oversized, out-of-order or too-fast peer is disconnected
// with a log line, and nobody else notices beyond that player leaving.
#include <gtest/gtest.h>

#include "RoomTestKit.h"
#include "rooms/client/ClientConnection.h"
#include "rooms/protocol/ClientCodec.h"

namespace smk {
namespace {

using testing::RoomTestKit;
using testing::TestClient;
using Bytes = std::vector<uint8_t>;

// Sends the server input that the normal client would not produce and checks three things: the
// cause the sender is given, the server's log, and that the other players carry on. Raw bytes go
// through SendRawForTesting once a client is in the room, or through a bare ClientConnection where
// the hello itself is under test. Valid messages come from Encode and are then cut or extended, so
// that each case is wrong in one chosen way. Disconnects take time to show, so each check first
// pumps until the effect is visible.
constexpr int kSceneView = 5;

// The result is dereferenced directly, so pass only messages that the encoder accepts. An
// Instantiate for somebody else's view still qualifies: its form is valid and only the ownership
// is wrong.
Bytes Encode(const wire::ClientMessage& m) { return *wire::EncodeClient(m); }

// Takes its own copy, so the original message stays whole for other uses. Keep must not exceed the
// size, since resize would then add zeros instead of cutting.
Bytes Cut(Bytes b, size_t keep) {
    b.resize(keep);
    return b;
}

// Two good players stay in the room while the bad one does its thing.
void ExpectOnlyTheBadPeerGoes(RoomTestKit& kit, TestClient& good1, TestClient& good2, TestClient& bad,
                              const Bytes& bytes, const std::string& what) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the text in what is
    // needed to tell which case went wrong.
    ASSERT_TRUE(bad->SendRawForTesting(bytes)) << what;
    ASSERT_TRUE(kit.PumpUntil([&] { return !bad.seen.disconnects.empty(); })) << what;
    EXPECT_EQ(bad.seen.disconnects.back(), DisconnectCause::ProtocolViolation) << what;
    // The departure has to be recorded before the next case, which joins under the same name "Bad"
    // and compares the counts of arrivals and departures.
    ASSERT_TRUE(kit.PumpUntil([&] { return good1.seen.Has("left Bad"); })) << what;
    // Counted rather than looked up by name, because earlier cases have already left a "StillHere"
    // in the list.
    const size_t before = good2.seen.rpcs.size();
    ASSERT_TRUE(good1->SendRpc(kSceneView, "StillHere", RpcTarget::Others, {})) << what;
    ASSERT_TRUE(kit.PumpUntil([&] { return good2.seen.rpcs.size() > before; })) << what;
    EXPECT_TRUE(good1->IsConnected() && good2->IsConnected()) << what;
}

TEST(RoomSecurity, AMalformedMessageDisconnectsOnlyThatPeer) {
    RoomTestKit kit;
    TestClient& good1 = kit.InRoom("Good1", "Safe");
    TestClient& good2 = kit.InRoom("Good2", "Safe");
    const Bytes rpc = Encode(wire::Rpc{kSceneView, "ChatLine", RpcTarget::Others, {std::string("hello")}});
    struct Case {
        std::string what;
        Bytes bytes;
    };
    // Each entry breaks one rule: form, length, order, ownership or direction. View 1005 lies in
    // the range of actor 1, which is Good1, so no "Bad" may create it.
    const std::vector<Case> cases{
        {"garbage", Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x13}},
        {"an empty message", Bytes{}},
        {"a truncated call", Cut(rpc, rpc.size() - 3)},
        {"an oversized message", Bytes(wire::kMaxMessageBytes + 1, static_cast<uint8_t>(wire::ClientType::JoinLobby))},
        {"a second hello", Encode(wire::Hello{wire::kProtocolVersion, "Again", ""})},
        {"a car in another player's view range", Encode(wire::Instantiate{1005, "Cars/Sport", {}, {}, 0})},
        {"a server message", Bytes{static_cast<uint8_t>(wire::ServerType::LeftRoom)}},
    };
    for (const auto& c : cases) {
        TestClient& bad = kit.InRoom("Bad", "Safe");
        // In the third round "Bad" has entered three times and left twice. A plain Has would be
        // satisfied by the first round and let the test run ahead.
        ASSERT_TRUE(kit.PumpUntil([&] { return good1.seen.Count("entered Bad") > good1.seen.Count("left Bad"); }));
        ExpectOnlyTheBadPeerGoes(kit, good1, good2, bad, c.bytes, c.what);
    }
    EXPECT_TRUE(kit.server().LogContains("malformed message"));
    EXPECT_TRUE(kit.server().LogContains("disconnecting client"));
    EXPECT_TRUE(kit.PumpUntil([&] {
        const auto st = kit.server().Stats();
        // The totals need the same number of drops as cases, so a peer that left in some other way
        // would not count.
        return st.rooms == 1u && st.clients == 2u && st.peersDropped == cases.size();
    }));
}

TEST(RoomSecurity, PeersThatNeverIntroduceThemselvesProperlyAreDropped) {
    RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig();
    constexpr uint32_t kShortHelloMs = 200;
    // Shortened so that the silent case ends quickly. The other cases are under the same limit and
    // send as soon as the connection opens.
    config.helloTimeoutMs = kShortHelloMs;
    RoomTestKit kit(config);
    struct Case {
        std::string what;
        Bytes first;  // empty: say nothing at all
        wire::DisconnectCode expected;
    };
    // Both wrong versions expect VersionMismatch, even the older hello with fewer fields: the
    // version has to be judged before missing fields make the message malformed.
    const std::vector<Case> cases{
        {"a request before the hello", Encode(wire::JoinLobby{}), wire::DisconnectCode::ProtocolViolation},
        {"another version", Encode(wire::Hello{wire::kProtocolVersion + 1, "Old", ""}), wire::DisconnectCode::VersionMismatch},
        // The hello of the version before: its version and nickname only.
        {"an older hello", Bytes{static_cast<uint8_t>(wire::ClientType::Hello), 4, 0, 3, 0, 'O', 'l', 'd'},
         wire::DisconnectCode::VersionMismatch},
        {"silence", {}, wire::DisconnectCode::ProtocolViolation},
    };
    for (const auto& c : cases) {
        // Works below the room client, so nothing is sent unless the test sends it, not even a
        // hello.
        ClientConnection raw;
        // The version given here is the current one in every case; a wrong one travels only inside
        // the hello, so it is the hello that gets refused.
        ASSERT_TRUE(raw.Open("127.0.0.1", kit.server().port(), wire::kProtocolVersion, nullptr));
        bool open = false;
        std::optional<uint32_t> closed;
        ClientConnection::Handlers h{[&] { open = true; }, [](std::span<const uint8_t>) {}};
        // The close code is kept even while waiting for the connection to open, so an early
        // refusal is not lost.
        ASSERT_TRUE(kit.PumpUntil([&] { return (closed = raw.Service(h, 64)) || open; })) << c.what;
        if (!c.first.empty()) {
            ASSERT_TRUE(raw.Send(c.first, wire::kReliableChannel, true));
            raw.Flush();
        }
        // Checks the stored code first, and services the connection again only if no close has
        // been seen yet.
        ASSERT_TRUE(kit.PumpUntil([&] { return closed.has_value() || (closed = raw.Service(h, 64)).has_value(); }))
            << c.what;
        EXPECT_EQ(*closed, static_cast<uint32_t>(c.expected)) << c.what;
    }
    EXPECT_TRUE(kit.server().LogContains("no hello in time"));
    EXPECT_TRUE(kit.server().LogContains("a message before the hello"));
    EXPECT_TRUE(kit.server().LogContains("protocol version"));
    // And the server still serves.
    TestClient& fine = kit.InRoom("Fine", "After");
    EXPECT_TRUE(fine->InRoom());
}

TEST(RoomSecurity, AFloodIsCutOffAtTheRateCap) {
    RoomTestKit kit;
    TestClient& good = kit.InRoom("Good", "Flood");
    TestClient& flood = kit.InRoom("Bad", "Flood");
    ASSERT_TRUE(kit.PumpUntil([&] { return good->Players().size() == 2u; }));
    const RoomServerConfig defaults;
    // Twice the burst and sent without pumping in between, so whatever allowance comes back during
    // the loop is not enough to let all of it through.
    const int burst = static_cast<int>(defaults.messageBurst) * 2;
    for (int i = 0; i < burst; ++i) ASSERT_TRUE(flood->SendRpc(kSceneView, "Spam", RpcTarget::Others, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return !flood.seen.disconnects.empty(); }));
    EXPECT_EQ(flood.seen.disconnects.back(), DisconnectCause::RateLimited);
    ASSERT_TRUE(kit.PumpUntil([&] { return good.seen.Has("left Bad"); }));
    // An upper bound, as some calls may be relayed before the cut and how many depends on timing.
    EXPECT_LE(good.seen.Count("rpc 2 Spam"), static_cast<int>(defaults.messageBurst));
    EXPECT_TRUE(kit.server().LogContains("sending too fast"));
    EXPECT_TRUE(good->IsConnected());
}

TEST(RoomSecurity, TheSenderIsAlwaysTheServersStampNeverTheClientsWord) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Master", "Stamp");
    TestClient& liar = kit.InRoom("Liar", "Stamp");
    ASSERT_TRUE(kit.PumpUntil([&] { return master->Players().size() == 2u; }));
    // The client message has no sender field at all; the liar's call arrives as actor 2's.
    ASSERT_TRUE(liar->SendRpc(kSceneView, "KickPlayerRPC", RpcTarget::Others, {std::string("Master")}));
    ASSERT_TRUE(kit.PumpUntil([&] { return !master.seen.rpcs.empty(); }));
    EXPECT_EQ(master.seen.rpcs.back().senderActor, 2);
    EXPECT_FALSE(master->IsFromMaster(master.seen.rpcs.back()));
    // Tacking a sender on the end makes the message malformed.
    Bytes forged = Encode(wire::Rpc{kSceneView, "KickPlayerRPC", RpcTarget::Others, {std::string("Master")}});
    forged.insert(forged.end(), {1, 0, 0, 0});
    ASSERT_TRUE(liar->SendRawForTesting(forged));
    ASSERT_TRUE(kit.PumpUntil([&] { return !liar.seen.disconnects.empty(); }));
    // Still one, the honest call from before: the forged message was refused whole and not relayed
    // without its extra bytes.
    EXPECT_EQ(master.seen.rpcs.size(), 1u);
    // Room rules that belong to the master are refused from anyone else.
    TestClient& other = kit.InRoom("Other", "Stamp");
    // The client refuses this itself and sends nothing. The raw message on the next line goes past
    // that check to reach the server's own.
    EXPECT_FALSE(other->SetRoomOpen(false));
    ASSERT_TRUE(other->SendRawForTesting(Encode(wire::SetRoomProperties{false, false})));
    // The server logs the refusal but keeps the connection, which is why Other can still send the
    // marker below.
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("not the master"); }));
    ASSERT_TRUE(other->SendRpc(kSceneView, "Marker", RpcTarget::Others, {}));
    // Other is actor 3 although Liar has left: the number 2 is not given out again. The marker
    // also follows the refused change, so a change to the room would have reached the master
    // first.
    ASSERT_TRUE(kit.PumpUntil([&] { return master.seen.Has("rpc 3 Marker"); }));
    EXPECT_TRUE(master->CurrentRoom()->isOpen);
    EXPECT_TRUE(master->CurrentRoom()->isVisible);
}

}  // namespace
}  // namespace smk
