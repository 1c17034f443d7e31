// Browser players: the room server's WebSocket door speaks the same protocol messages as ENet,
// under the same caps, so a page and a desktop game meet in one room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "RawWebSocket.h"
#include "RoomTestKit.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/server/Sha1.h"
#include "rooms/server/WebSocketHandshake.h"

namespace smk {
namespace {

using testing::RawWebSocket;
using testing::RoomTestKit;
using testing::TestClient;

// Drives the server's WebSocket side with a bare socket client, first the handshake functions
// alone and then whole connections. A connection goes through a fixed order: HTTP upgrade, hello,
// welcome, then room messages, each carried in a binary frame behind a channel byte. Refusals show
// up in different ways depending on the stage: an HTTP status before the upgrade, a close code
// after it, or a JoinFailed once introduced. The server's own close codes are this base plus a
// small number, in the range that WebSocket leaves to applications.
constexpr uint16_t kCloseBase = 4000;

RoomServerConfig WithWebSockets() {
    RoomServerConfig c = EmbeddedRoomServer::LoopbackConfig();
    // Port 0 lets the system pick a free one, so tests can run side by side. The real number has
    // to be read from the running server.
    c.websocketPort = 0;
    return c;
}

std::string Hex(const std::array<uint8_t, 20>& d) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    // High half first, as digests are usually printed: 0xA9 becomes "a9".
    for (uint8_t b : d) s += std::string{digits[b >> 4], digits[b & 15]};
    return s;
}

// A browser player that has introduced itself and been welcomed.
bool Introduce(RawWebSocket& ws, const std::string& nickname) {
    // rfind with position 0 tests whether the text starts with the prefix. The upgrade has to be
    // finished before the hello, since frames mean nothing to the server until then.
    if (ws.Handshake().rfind("HTTP/1.1 101", 0) != 0) return false;
    ws.Send(wire::Hello{wire::kProtocolVersion, nickname, ""});
    return ws.ReadUntil([](const wire::ServerMessage& m) { return std::holds_alternative<wire::Welcome>(m); });
}

TEST(WebSocketHandshake, HashesAndProvesTheKeyAsBrowsersExpect) {
    EXPECT_EQ(Hex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hex(Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // The first two inputs fit in a single 64-byte block. This one fills 15 blocks and 40 bytes of
    // the next, so it also tests carrying the state from block to block.
    EXPECT_EQ(Hex(Sha1(std::string(1000, 'a'))), "291e9a6c66994949b57ba5e650361e98fc36b1ba");
    // The key and its answer are the worked example of the WebSocket standard, so an error shared
    // by client and server cannot hide here.
    EXPECT_EQ(WebSocketAcceptKey(RawWebSocket::kSampleKey), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");

    const std::string request = RawWebSocket::UpgradeRequest();
    // The added byte is the start of a binary frame that arrived in the same read as the request.
    // It must not be counted as consumed, or the first message would lose its head.
    const HandshakeReply ok = ReadHandshake(request + "\x82");
    ASSERT_EQ(ok.state, HandshakeReply::State::Accepted);
    EXPECT_EQ(ok.consumed, request.size()) << "frames after the request are left for the WebSocket layer";
    EXPECT_NE(ok.response.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos);
    // Without the last two characters the closing blank line is missing. That means waiting for
    // more, not refusing, because a request may arrive in pieces.
    EXPECT_EQ(ReadHandshake(request.substr(0, request.size() - 2)).state, HandshakeReply::State::Incomplete);
}

TEST(WebSocketHandshake, RefusesWhatIsNotAWebSocketUpgrade) {
    struct Case {
        std::string request;
        std::string status;
    };
    const std::string key = RawWebSocket::kSampleKey;
    // A wrong method, a missing header or a bad key gives 400, another WebSocket version 426, and
    // too long a request 431. The last case has no end, yet it must be refused instead of reported
    // as incomplete, or the server would go on collecting it.
    const Case cases[] = {
        {"POST / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
             "\r\nSec-WebSocket-Version: 13\r\n\r\n", "400"},
        {"GET / HTTP/1.1\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key + "\r\nSec-WebSocket-Version: 13\r\n\r\n",
         "400"},
        {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nSec-WebSocket-Key: " + key + "\r\nSec-WebSocket-Version: 13\r\n\r\n",
         "400"},
        {RawWebSocket::UpgradeRequest(key, "8"), "426"},
        {RawWebSocket::UpgradeRequest("c2hvcnQ="), "400"},     // 5 bytes, not 16
        {RawWebSocket::UpgradeRequest("not*base64*at*all"), "400"},
        {"GET / HTTP/1.1\r\nX-Long: " + std::string(kMaxHandshakeBytes, 'x') + "\r\n\r\n", "431"},
        {"GET / HTTP/1.1\r\nX-Long: " + std::string(kMaxHandshakeBytes, 'x'), "431"},  // never ends
    };
    for (const Case& c : cases) {
        const HandshakeReply r = ReadHandshake(c.request);
        EXPECT_EQ(r.state, HandshakeReply::State::Refused) << c.request.substr(0, 80);
        EXPECT_EQ(r.response.rfind("HTTP/1.1 " + c.status, 0), 0u) << r.response;
        EXPECT_FALSE(r.reason.empty());
    }
}

TEST(WebSocketRooms, ABrowserAndADesktopPlayerMeetInOneRoom) {
    RoomTestKit kit(WithWebSockets());
    ASSERT_NE(kit.server().websocketPort(), 0);
    TestClient& desk = kit.InRoom("Desk", "Meet");
    ASSERT_TRUE(desk->Instantiate("Cars/Sport", {1, 2, 3}, Quaternion()));

    // Given to the browser's reads so that the desktop client keeps being serviced while the test
    // waits on the socket.
    const auto pump = [&] { kit.PumpAll(); };
    RawWebSocket web(kit.server().websocketPort());
    ASSERT_TRUE(web.connected());
    ASSERT_TRUE(Introduce(web, "Web"));
    web.Send(wire::JoinOrCreateRoom{"Meet", {}});
    wire::JoinedRoom joined;
    ASSERT_TRUE(web.ReadUntil([&](const wire::ServerMessage& m) {
        // Copied out because the message belongs to the reader and the answer is needed after the
        // wait.
        if (auto* j = std::get_if<wire::JoinedRoom>(&m)) joined = *j;
        return std::holds_alternative<wire::JoinedRoom>(m);
    }));
    // Desk made the room, so the same request that could have created it joins it instead.
    EXPECT_FALSE(joined.created);
    ASSERT_EQ(joined.players.size(), 2u);
    const int webActor = joined.localActor;
    // The room's log reaches the browser: the desktop player's car is already there.
    ASSERT_TRUE(web.ReadUntil([](const wire::ServerMessage& m) {
        // get_if gives null for any other kind of message, so the wait simply passes over them.
        auto* o = std::get_if<wire::Instantiated>(&m);
        return o && o->ownerActor == 1 && o->object.viewId == 1001 && o->object.templateName == "Cars/Sport";
    }, 5000, pump));
    ASSERT_TRUE(kit.PumpUntil([&] { return desk.seen.Has("entered Web"); }));

    // The browser's car, its state (channel 1) and a call reach the desktop, stamped with its actor.
    const int webView = webActor * 1000 + 1;
    // An actor's views start at its number times 1000 plus 1, so actor 2 gets 2001, just as a
    // desktop client would number its first car.
    web.Send(wire::Instantiate{webView, "Cars/Drift", {4, 5, 6}, Quaternion(), 0});
    web.Send(wire::State{webView, 7, 0, {9, 8, 7}}, wire::kStateChannel);
    web.Send(wire::Rpc{webView, "Honk", RpcTarget::Others, {int32_t(3)}});
    ASSERT_TRUE(kit.PumpUntil([&] { return desk.seen.Has("rpc " + std::to_string(webActor) + " Honk"); }));
    EXPECT_TRUE(desk.seen.Has("object " + std::to_string(webView) + " Cars/Drift"));
    // Waited for separately from the call: the state travels on another channel, so the arrival of
    // "Honk" says nothing about it.
    ASSERT_TRUE(kit.PumpUntil([&] { return !desk.seen.states.empty(); }));
    EXPECT_EQ(desk.seen.states[0].senderActor, webActor);
    EXPECT_EQ(desk.seen.states[0].payload, (std::vector<uint8_t>{9, 8, 7}));

    // And the desktop's state and call reach the browser, states on channel 1.
    ASSERT_TRUE(desk->SendState(1001, std::vector<uint8_t>{1, 2, 3, 4}));
    ASSERT_TRUE(desk->SendRpc(1001, "Wave", RpcTarget::All, {}));
    // State and call are on different channels and may arrive in either order. If the state comes
    // first it is noted while waiting for "Wave"; if not, the read further down waits for it.
    bool sawState = false;
    ASSERT_TRUE(web.ReadUntil([&](const wire::ServerMessage& m) {
        if (auto* s = std::get_if<wire::StateRelay>(&m)) sawState = s->senderActor == 1 && s->state.viewId == 1001;
        auto* r = std::get_if<wire::RpcRelay>(&m);
        return r && r->method == "Wave" && r->senderActor == 1;
    }, 5000, pump));
    if (!sawState) {
        ASSERT_TRUE(web.ReadUntil([](const wire::ServerMessage& m) { return std::holds_alternative<wire::StateRelay>(m); }, 5000, pump));
    }
    EXPECT_NE(std::find(web.channels().begin(), web.channels().end(), wire::kStateChannel), web.channels().end());

    // The browser closing its tab is a drop like any: the desktop hears it left.
    web.SendFrame(RawWebSocket::kClose, {0x03, 0xE8});
    EXPECT_TRUE(kit.PumpUntil([&] { return desk.seen.Has("left Web"); }));
}

TEST(WebSocketRooms, ABadUpgradeIsAnsweredAndClosed) {
    RoomTestKit kit(WithWebSockets());
    RawWebSocket ws(kit.server().websocketPort());
    const std::string head = ws.Handshake(RawWebSocket::UpgradeRequest(RawWebSocket::kSampleKey, "8"));
    EXPECT_EQ(head.rfind("HTTP/1.1 426", 0), 0u) << head;
    // The refusal names the version the server does speak, so a client can try again with that
    // one.
    EXPECT_NE(head.find("Sec-WebSocket-Version: 13"), std::string::npos);
    EXPECT_TRUE(ws.PeerHungUp());
    EXPECT_TRUE(kit.server().LogContains("refused a WebSocket"));
}

TEST(WebSocketRooms, BrokenMessagesCloseWithTheProtocolViolationCode) {
    struct Case {
        const char* what;
        uint8_t opcode;
        std::vector<uint8_t> payload;
        uint16_t code;
    };
    std::vector<uint8_t> oversized(wire::kMaxMessageBytes + 2, 0);  // channel byte + cap + 1
    // Index 0 is the channel, so the message type sits at index 1. A known type there leaves the
    // length as the thing that is wrong.
    oversized[1] = static_cast<uint8_t>(wire::ClientType::Rpc);
    // The first two cases are stopped at different depths. A message just over the cap is read and
    // refused by the protocol check with 4001, while 64 KiB is stopped by the WebSocket layer with
    // the standard code 1009 for a message too big.
    const Case cases[] = {
        {"past the message cap", RawWebSocket::kBinary, oversized, kCloseBase + 1},
        {"far past the cap, refused unread", RawWebSocket::kBinary, std::vector<uint8_t>(64 * 1024, 0), 1009},
        {"a text message", RawWebSocket::kText, {'h', 'i'}, kCloseBase + 1},
        {"no channel byte", RawWebSocket::kBinary, {}, kCloseBase + 1},
        {"a channel that does not exist", RawWebSocket::kBinary, {2, 0x10, 0, 0, 0, 0}, kCloseBase + 1},
        {"a malformed message", RawWebSocket::kBinary, {0, 0x7E}, kCloseBase + 1},
    };
    RoomTestKit kit(WithWebSockets());
    for (const Case& c : cases) {
        // A new connection for each case on the same server, so every case also shows that the one
        // before did it no harm.
        RawWebSocket ws(kit.server().websocketPort());
        ASSERT_TRUE(Introduce(ws, "Breaker")) << c.what;
        ws.SendFrame(c.opcode, c.payload);
        // Compared as an optional, so a connection that never sends a close code fails the check
        // instead of being read as some number.
        EXPECT_EQ(ws.WaitForClose(), std::optional<uint16_t>(c.code)) << c.what;
    }
    EXPECT_TRUE(kit.PumpUntil([&] { return kit.server().Stats().clients == 0; }));
}

TEST(WebSocketRooms, NoHelloInTimeAndOtherVersionsAreTurnedAway) {
    RoomServerConfig config = WithWebSockets();
    config.helloTimeoutMs = 200;
    RoomTestKit kit(config);
    RawWebSocket silent(kit.server().websocketPort());
    ASSERT_EQ(silent.Handshake().rfind("HTTP/1.1 101", 0), 0u);
    // A finished upgrade does not stop the clock: the hello is still due in time, and its absence
    // gets the same code as a broken message.
    EXPECT_EQ(silent.WaitForClose(), std::optional<uint16_t>(kCloseBase + 1));

    RawWebSocket old(kit.server().websocketPort());
    ASSERT_EQ(old.Handshake().rfind("HTTP/1.1 101", 0), 0u);
    old.Send(wire::Hello{static_cast<uint16_t>(wire::kProtocolVersion - 1), "Old", ""});
    // 4004 rather than 4001, so a page can tell an outdated version from a broken message.
    EXPECT_EQ(old.WaitForClose(), std::optional<uint16_t>(kCloseBase + 4));

    // An upgrade that never completes is cut too.
    RawWebSocket slow(kit.server().websocketPort());
    slow.SendRaw("GET / HTTP/1.1\r\n");
    // The upgrade was not completed, so no close frame can be sent and the test looks only for the
    // hang-up.
    EXPECT_TRUE(slow.PeerHungUp(5000));
}

TEST(WebSocketRooms, BrowserAndDesktopConnectionsShareTheCapOfTheirAddress) {
    RoomServerConfig config = WithWebSockets();
    // The desktop client over ENet takes the first place and one WebSocket the second. The third
    // connection goes over the limit only if both kinds are counted together.
    config.maxConnectionsPerAddress = 2;
    RoomTestKit kit(config);
    kit.Connect("Desk");
    RawWebSocket second(kit.server().websocketPort());
    ASSERT_TRUE(Introduce(second, "Second"));
    RawWebSocket third(kit.server().websocketPort());
    // The upgrade is accepted first and the refusal follows as a close code, because a page's
    // script can read a close code but not the HTTP answer of a failed upgrade.
    ASSERT_EQ(third.Handshake().rfind("HTTP/1.1 101", 0), 0u);
    EXPECT_EQ(third.WaitForClose(), std::optional<uint16_t>(kCloseBase + 5)) << "server full for this address";
    EXPECT_TRUE(kit.server().LogContains("too many connections from its address"));
}

// A browser player joins "Ban" and hears why it is left; false if it never got in.
std::optional<wire::JoinedRoom> JoinBan(RawWebSocket& ws, std::optional<wire::JoinFailed>* failed = nullptr) {
    // Waits for either answer. An empty result covers both a refusal and no answer at all, so a
    // caller who needs to tell them apart passes failed.
    ws.Send(wire::JoinRoom{"Ban"});
    std::optional<wire::JoinedRoom> joined;
    ws.ReadUntil([&](const wire::ServerMessage& m) {
        if (auto* j = std::get_if<wire::JoinedRoom>(&m)) joined = *j;
        // The reason is copied only if the caller gave a place for it.
        if (auto* f = std::get_if<wire::JoinFailed>(&m); f && failed) *failed = *f;
        return std::holds_alternative<wire::JoinedRoom>(m) || std::holds_alternative<wire::JoinFailed>(m);
    });
    return joined;
}

TEST(WebSocketRooms, ABanHoldsTheBrowsersAddress) {
    RoomTestKit kit(WithWebSockets());
    TestClient& master = kit.InRoom("Master", "Ban");
    RawWebSocket web(kit.server().websocketPort());
    ASSERT_TRUE(Introduce(web, "Web"));
    const auto joined = JoinBan(web);
    ASSERT_TRUE(joined);
    ASSERT_TRUE(kit.PumpUntil([&] { return master.seen.Has("entered Web"); }));
    // The browser's own actor number comes from its join reply, and true turns the kick into a
    // ban, which the Kicked message below must report.
    ASSERT_TRUE(master->KickPlayer(joined->localActor, true));
    ASSERT_TRUE(web.ReadUntil([](const wire::ServerMessage& m) {
        auto* k = std::get_if<wire::Kicked>(&m);
        return k && k->banned;
    }, 5000, [&] { kit.PumpAll(); }));

    // A new connection from the same address, by WebSocket, is still turned away.
    RawWebSocket again(kit.server().websocketPort());
    // Introducing itself still works: the ban belongs to the room and is checked on joining, not
    // on connecting.
    ASSERT_TRUE(Introduce(again, "Again"));
    std::optional<wire::JoinFailed> failed;
    EXPECT_FALSE(JoinBan(again, &failed));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->failure.reason, JoinFailReason::Banned);
}

TEST(WebSocketRooms, AFloodIsCutByTheRateCap) {
    RoomTestKit kit(WithWebSockets());
    RawWebSocket ws(kit.server().websocketPort());
    ASSERT_TRUE(Introduce(ws, "Flood"));
    // The pings are valid and tiny, so only their number can be at fault. 400 has to stay above
    // the burst plus whatever is regained while sending, or the close would not come.
    for (int i = 0; i < 400; ++i) ws.Send(wire::ClockPing{static_cast<uint32_t>(i)});
    EXPECT_EQ(ws.WaitForClose(), std::optional<uint16_t>(kCloseBase + 2));
}

}  // namespace
}  // namespace smk
