// The driving game's rule for the master's two cars, against a real room server on loopback:
// when the master's second car (1002) starts, every machine removes the master's first (1001).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "rooms/EmbeddedRoomServer.h"
#include "rooms/client/EnetRoomClient.h"
#include "vehicle/MasterCarRule.h"

namespace smk {
namespace {

struct Room {
    EmbeddedRoomServer server;
    std::vector<std::unique_ptr<EnetRoomClient>> clients;

    Room() { EXPECT_TRUE(server.Start()); }
    bool PumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& c : clients) c->Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    EnetRoomClient& Join(const std::string& nickname) {
        clients.push_back(std::make_unique<EnetRoomClient>(server.ConnectSettings(nickname)));
        EnetRoomClient& c = *clients.back();
        EXPECT_TRUE(c.ConnectUsingSettings());
        EXPECT_TRUE(PumpUntil([&] { return c.IsConnected(); }));
        EXPECT_TRUE(c.JoinOrCreateRoom("Two cars", {}));
        EXPECT_TRUE(PumpUntil([&] { return c.InRoom(); }));
        return c;
    }
};

TEST(MasterCarRule, TheMastersSecondCarRemovesItsFirstOnEveryMachine) {
    Room room;
    EnetRoomClient& master = room.Join("Master");
    EnetRoomClient& other = room.Join("Other");
    ASSERT_TRUE(master.Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(master.Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(other.Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(room.PumpUntil([&] { return other.FindObject(1002) && master.FindObject(2001); }));
    for (EnetRoomClient* c : {&master, &other}) {
        EXPECT_EQ(MasterCarToRemove(*c, 1002), 1001);
        EXPECT_EQ(MasterCarToRemove(*c, 1001), 0);
        EXPECT_EQ(MasterCarToRemove(*c, 2001), 0);
    }
    // Once the master's first car is really gone, its second car removes nothing.
    ASSERT_TRUE(master.Destroy(1001));
    ASSERT_TRUE(room.PumpUntil([&] { return !other.FindObject(1001); }));
    EXPECT_EQ(MasterCarToRemove(other, 1002), 0);
}

}  // namespace
}  // namespace smk
