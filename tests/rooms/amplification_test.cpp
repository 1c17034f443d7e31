// A hostile client on loopback trying to make the server send and hold much more than it sends:
// entering and leaving a room with a long log, never acknowledging, or re-entering the lobby of a
// server with many rooms. Each attack runs a couple of seconds against the real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "RawPeers.h"
#include "RoomTestKit.h"

namespace smk {
namespace {

using namespace std::chrono_literals;
using testing::RawPeers;
using testing::RoomTestKit;
using testing::TestClient;
using Clock = std::chrono::steady_clock;

constexpr int kSceneView = 5;
constexpr int kLogCalls = 200;
constexpr size_t kCallTextBytes = 1000;
constexpr auto kAttack = 2s;
// Join and leave 50 times a second: 100 messages a second, inside the rate cap of 120.
constexpr auto kAttackPeriod = 20ms;
// The host pings 100 times a second, well inside its own rate cap.
constexpr auto kPingPeriod = 10ms;

// A room whose log holds 200 buffered calls of about 1 KB, made by its one member.
RoomServerConfig LogRoomConfig() {
    RoomServerConfig c = EmbeddedRoomServer::LoopbackConfig();
    c.byteBurst = 512.0 * 1024.0;  // the member writes its log in one go
    return c;
}

TestClient& FillLog(RoomTestKit& kit) {
    TestClient& host = kit.InRoom("Host", "Log");
    const std::string text(kCallTextBytes, 'x');
    for (int i = 0; i < kLogCalls; ++i)
        EXPECT_TRUE(host->SendRpc(kSceneView, "RPC_InstantiateEmoji", RpcTarget::AllBuffered, {text}));
    EXPECT_TRUE(kit.PumpUntil([&] { return host.seen.rpcs.size() == static_cast<size_t>(kLogCalls); }));
    // Its message allowance refills a while before the pings start.
    kit.PumpUntil([] { return false; }, 1s);
    return host;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Runs the join-and-leave loop of every attacker for `length` while the host measures its round
// trips; `acknowledge` false leaves the attackers never reading, `attack` false only measures.
std::vector<double> Attack(RoomTestKit& kit, TestClient& host, RawPeers& attackers, bool acknowledge,
                           bool attack = true, Clock::duration length = kAttack) {
    std::vector<double> trips;
    const auto end = Clock::now() + length;
    auto nextPair = Clock::now();
    auto nextPing = Clock::now();
    bool pinging = false;
    Clock::time_point pingSent{};
    size_t pingsSeen = 0;
    while (Clock::now() < end) {
        kit.PumpAll();
        if (attack && Clock::now() >= nextPair) {
            for (size_t i = 0; i < attackers.size(); ++i) {
                attackers.Send(i, wire::JoinRoom{"Log"}, acknowledge);
                attackers.Send(i, wire::LeaveRoom{}, acknowledge);
            }
            nextPair += kAttackPeriod;
        }
        if (acknowledge) attackers.Service();
        else attackers.FlushOnly();
        const size_t pings = static_cast<size_t>(host.seen.Count("rpc 1 Ping"));
        if (pinging && pings > pingsSeen) {
            trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pingSent).count());
            pinging = false;
        }
        pingsSeen = pings;
        if (!pinging && Clock::now() >= nextPing && host->SendRpc(kSceneView, "Ping", RpcTarget::All, {})) {
            pinging = true;
            pingSent = Clock::now();
            nextPing = pingSent + kPingPeriod;
        }
        std::this_thread::sleep_for(200us);
    }
    return trips;
}

TEST(RoomAmplification, EnteringAndLeavingARoomPullsNoMoreThanThePlayersAllowance) {
    RoomTestKit kit(LogRoomConfig());
    TestClient& host = FillLog(kit);
    RawPeers attacker(kit.server().port(), 1);
    ASSERT_TRUE(attacker.Introduce("Pull"));
    const std::vector<double> quiet = Attack(kit, host, attacker, true, false, 1s);
    const std::vector<double> trips = Attack(kit, host, attacker, true);
    attacker.ServiceUntil([] { return false; }, 200ms);

    const RoomServerConfig c;
    const double seconds = std::chrono::duration<double>(kAttack).count();
    const double logBytes = kLogCalls * (kCallTextBytes + 80.0);
    // Its allowance, and the one log that may overdraw it.
    const double bound = c.replyByteBurst + c.replyBytesPerSecond * seconds + logBytes;
    const double ratio = static_cast<double>(attacker[0].bytesIn) / static_cast<double>(attacker[0].bytesOut);
    RecordProperty("bytes_pulled", std::to_string(attacker[0].bytesIn));
    RecordProperty("bytes_out_per_byte_in", std::to_string(ratio));
    RecordProperty("host_p99_ms", std::to_string(Percentile(trips, 0.99)));
    RecordProperty("host_quiet_p99_ms", std::to_string(Percentile(quiet, 0.99)));
    EXPECT_LT(static_cast<double>(attacker[0].bytesIn), bound) << "bytes out per byte in: " << ratio;
    // A join is a few bytes and its log a few hundred kilobytes; a loop that gets every log runs near 30,000.
    EXPECT_LT(ratio, 2500.0);
    EXPECT_GE(attacker.Count(0, wire::ServerType::JoinFailed), 1) << "the loop is told it is too soon";
    // The host kept playing throughout; how fast its round trips were is a figure of the machine, so
    // its tail is recorded beside the quiet one (docs/performance.md) rather than held to a time here.
    ASSERT_GE(trips.size(), 150u);
}

TEST(RoomAmplification, PeersThatNeverAcknowledgeCannotMakeTheServerHoldTheirQueues) {
    RoomTestKit kit(LogRoomConfig());
    TestClient& host = FillLog(kit);
    constexpr size_t kAttackers = 4;
    RawPeers attackers(kit.server().port(), kAttackers);
    ASSERT_TRUE(attackers.Introduce("Hold"));
    const size_t before = testing::ResidentBytes();
    Attack(kit, host, attackers, false);
    const size_t grown = testing::ResidentBytes() - std::min(before, testing::ResidentBytes());
    RecordProperty("resident_growth_bytes", std::to_string(grown));
    // What the server may hold for one peer that does not read: its queue cap, and ENet's records.
    constexpr size_t kBoundPerPeer = 4u << 20;
    EXPECT_LT(grown, kAttackers * kBoundPerPeer) << "resident memory grew by " << (grown >> 20) << " MiB";
    EXPECT_TRUE(host->IsConnected());
    EXPECT_TRUE(host->InRoom());
}

// A server with many rooms, each held by one member of a crowd on one ENet host.
TEST(RoomAmplification, ReEnteringTheLobbyGetsTheWholeListAtItsRateThenOnlyChanges) {
    RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig();
    constexpr size_t kRooms = 400;
    config.maxClients = kRooms + 8;
    RoomTestKit kit(config);
    RawPeers crowd(kit.server().port(), kRooms);
    ASSERT_TRUE(crowd.Introduce("Own"));
    for (size_t i = 0; i < kRooms; ++i) crowd.Send(i, wire::CreateRoom{"Room number " + std::to_string(i), {}});
    ASSERT_TRUE(crowd.ServiceUntil([&] { return kit.server().Stats().rooms == kRooms; }));

    RawPeers attacker(kit.server().port(), 1);
    ASSERT_TRUE(attacker.Introduce("Lobby"));
    attacker.Send(0, wire::JoinLobby{});
    ASSERT_TRUE(attacker.ServiceUntil([&] { return attacker.Count(0, wire::ServerType::RoomList) > 0; }));
    attacker.ServiceUntil([] { return false; }, 100ms);
    const size_t oneList = attacker[0].bytesIn;

    const auto end = Clock::now() + kAttack;
    auto next = Clock::now();
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            attacker.Send(0, wire::LeaveLobby{});
            attacker.Send(0, wire::JoinLobby{});
            next += kAttackPeriod;
        }
        attacker.Service();
        crowd.Service();
        std::this_thread::sleep_for(200us);
    }
    attacker.ServiceUntil([] { return false; }, 200ms);
    RecordProperty("one_list_bytes", std::to_string(oneList));
    RecordProperty("bytes_pulled", std::to_string(attacker[0].bytesIn));
    RecordProperty("bytes_out_per_byte_in",
                   std::to_string(static_cast<double>(attacker[0].bytesIn) / static_cast<double>(attacker[0].bytesOut)));
    const RoomServerConfig c;
    const double seconds = std::chrono::duration<double>(kAttack).count();
    // The lists it may have: the burst and the rate (plus the first one measured above).
    const double lists = c.lobbyListBurst + c.lobbyListsPerSecond * seconds + 1.0;
    EXPECT_LT(static_cast<double>(attacker[0].bytesIn), lists * static_cast<double>(oneList) * 1.1)
        << "one list is " << oneList << " bytes; bytes out per byte in: "
        << static_cast<double>(attacker[0].bytesIn) / static_cast<double>(attacker[0].bytesOut);
    EXPECT_TRUE(attacker[0].open && !attacker[0].closedWith) << "re-entering the lobby is allowed, just not paid for";
}

}  // namespace
}  // namespace smk
