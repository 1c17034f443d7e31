// The room server's clock: clients started at different moments agree on it, and the car states
// they stamp with it compare across machines.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RoomTestKit.h"
#include "rooms/client/ServerClock.h"

namespace smk {
namespace {

using namespace std::chrono_literals;
using testing::RoomTestKit;
using testing::TestClient;

TEST(ServerClock, FollowsTheFastestRecentAnswer) {
    ServerClock clock;
    EXPECT_TRUE(clock.PingDue(100));
    EXPECT_FALSE(clock.PingDue(100 + ServerClock::kPingIntervalMs - 1));
    EXPECT_TRUE(clock.PingDue(100 + ServerClock::kPingIntervalMs));
    EXPECT_FALSE(clock.ServerMs(0).has_value());
    struct Answer {
        uint32_t sent, server, back;
        uint32_t expectedAt1000;  // ServerMs(1000) afterwards
        uint32_t trip;
    };
    const Answer answers[] = {
        {100, 5100, 140, 5980, 40},   // read half way: server 5100 at local 120
        {200, 5190, 210, 5985, 10},   // faster, so it wins
        {300, 9000, 400, 5985, 10},   // slower (a stalled answer): ignored
        {0xFFFFFFFEu, 20, 2u, 1020, 4},  // the local clock wraps mid-trip: still exact, and fastest
    };
    for (const auto& a : answers) {
        clock.OnPong(a.sent, a.server, a.back);
        EXPECT_EQ(*clock.tripMs(), a.trip);
        EXPECT_EQ(*clock.ServerMs(1000), a.expectedAt1000) << a.sent;
    }
    clock.Reset();
    EXPECT_FALSE(clock.synced());
}

TEST(RoomClock, ClientsStartedApartAgreeOnTheServersClockAndItsStamps) {
    RoomTestKit kit;
    TestClient& early = kit.InRoom("Early", "Clock");
    kit.PumpUntil([] { return false; }, 300ms);  // the second client's own clock starts later
    TestClient& late = kit.InRoom("Late", "Clock");
    ASSERT_TRUE(kit.PumpUntil([&] { return early->ServerTimeMs() && late->ServerTimeMs(); }));
    const int64_t a = *early->ServerTimeMs();
    const int64_t b = *late->ServerTimeMs();
    EXPECT_LE(std::llabs(a - b), 3) << "read at the same moment: " << a << " and " << b;

    ASSERT_TRUE(late->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return early->FindObject(2001).has_value(); }));
    const std::vector<uint8_t> car(16, 1);
    ASSERT_TRUE(late->SendState(2001, car));
    ASSERT_TRUE(kit.PumpUntil([&] { return !early.seen.states.empty(); }));
    const double stampedAt = early.seen.states.back().sentAt;
    const double nowThere = *early->ServerTimeMs() / 1000.0;
    EXPECT_GE(nowThere - stampedAt, -0.003) << "a state is never stamped later than it arrives";
    EXPECT_LT(nowThere - stampedAt, 0.1) << "stamped on the server's clock, not the sender's own";
}

}  // namespace
}  // namespace smk
