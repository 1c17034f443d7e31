// Networked objects and car state: view ids, owners, destruction, state relays.
#include <gtest/gtest.h>

#include "RoomTestKit.h"
#include "rooms/protocol/ClientCodec.h"

namespace smk {
namespace {

using testing::RoomTestKit;
using testing::TestClient;

TEST(RoomObjects, ViewIdsAreOwnerTimesAThousandPlusN) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Master", "Ids");
    TestClient& other = kit.InRoom("Other", "Ids");
    auto first = master->Instantiate("Cars/Sport", {0, 2, 0}, Quaternion());
    auto second = master->Instantiate("Cars/Drift", {5, 2, 0}, Quaternion());
    auto others = other->Instantiate("Cars/Sport", {9, 2, 0}, Quaternion());
    ASSERT_TRUE(first && second && others);
    EXPECT_EQ(first->viewId, 1001);
    EXPECT_EQ(second->viewId, 1002);
    EXPECT_EQ(others->viewId, 2001);
    EXPECT_TRUE(first->isMine);
    // The own copy is announced before Instantiate returns.
    EXPECT_TRUE(master.seen.Has("object 1001 Cars/Sport"));

    ASSERT_TRUE(kit.PumpUntil([&] { return other->FindObject(1002) && master->FindObject(2001); }));
    const auto seen = *other->FindObject(1002);
    EXPECT_EQ(seen.ownerActor, 1);
    EXPECT_FALSE(seen.isMine);
    EXPECT_EQ(seen.templateName, "Cars/Drift");
    EXPECT_EQ(seen.position.x, 5.f);
    EXPECT_EQ(master->FindObject(2001)->ownerActor, 2);
}

TEST(RoomObjects, ANewCarAfterADestroyedOneTakesTheNextId) {
    RoomTestKit kit;
    TestClient& a = kit.InRoom("A", "Respawn");
    ASSERT_EQ(a->Instantiate("Cars/Sport", {}, Quaternion())->viewId, 1001);
    ASSERT_TRUE(a->Destroy(1001));
    EXPECT_TRUE(a.seen.Has("destroyed 1001"));
    EXPECT_EQ(a->Instantiate("Cars/Sport", {}, Quaternion())->viewId, 1002);
}

TEST(RoomObjects, OnlyTheOwnerDestroys) {
    RoomTestKit kit;
    TestClient& owner = kit.InRoom("Owner", "Mine");
    TestClient& thief = kit.InRoom("Thief", "Mine");
    TestClient& witness = kit.InRoom("Witness", "Mine");
    ASSERT_TRUE(owner->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return thief->FindObject(1001) && witness->FindObject(1001); }));

    EXPECT_FALSE(thief->Destroy(1001)) << "the client refuses at once";
    // A broken client that sends the destroy anyway is refused by the server.
    ASSERT_TRUE(thief->SendRawForTesting(*wire::EncodeClient(wire::Destroy{1001})));
    ASSERT_TRUE(thief->SendRpc(7, "Marker", RpcTarget::Others, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return witness.seen.Has("rpc 2 Marker"); }));
    EXPECT_TRUE(witness->FindObject(1001)) << "the car outlived the foreign destroy";
    EXPECT_TRUE(kit.server().LogContains("refused from client"));
    EXPECT_TRUE(thief->IsConnected());

    ASSERT_TRUE(owner->Destroy(1001));
    ASSERT_TRUE(kit.PumpUntil([&] { return !witness->FindObject(1001) && !thief->FindObject(1001); }));
    EXPECT_TRUE(witness.seen.Has("destroyed 1001"));
}

TEST(RoomObjects, ALeavingPlayersObjectsAreDestroyedForEveryoneBeforeItsLeave) {
    RoomTestKit kit;
    TestClient& stay = kit.InRoom("Stay", "Leave");
    TestClient& go = kit.InRoom("Go", "Leave");
    ASSERT_TRUE(go->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return stay->FindObject(2001).has_value(); }));
    go->Disconnect();
    ASSERT_TRUE(kit.PumpUntil([&] { return stay.seen.Has("left Go"); }));
    EXPECT_FALSE(stay->FindObject(2001));
    const auto& l = stay.seen.lines;
    EXPECT_LT(std::find(l.begin(), l.end(), "destroyed 2001"), std::find(l.begin(), l.end(), "left Go"));
}

CarState Car(float x) {
    CarState s;
    s.position = {x, 1.f, 2.f};
    s.rotation = Quaternion(0.f, 0.3826834f, 0.f, 0.9238795f);
    s.velocity = {10.f, 0.f, 0.f};
    s.angularVelocity = {0.f, 1.f, 0.f};
    s.inputs = {1.f, 0.f, 0.5f, 0.f, true};
    s.lights = {true, true, false};
    return s;
}

TEST(RoomCarState, TheOwnersStateReachesTheOthersStampedWithItsSender) {
    RoomTestKit kit;
    TestClient& driver = kit.InRoom("Driver", "Sync");
    TestClient& viewer = kit.InRoom("Viewer", "Sync");
    ASSERT_TRUE(driver->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return viewer->FindObject(1001).has_value(); }));
    float x = 0.f;
    ASSERT_TRUE(kit.PumpUntil([&] {
        driver->SendState(1001, Car(x += 1.f));
        return viewer.seen.states.size() >= 3;
    }));
    const auto& got = viewer.seen.states;
    for (size_t i = 1; i < got.size(); ++i) {
        EXPECT_GT(got[i].sequence, got[i - 1].sequence);
        EXPECT_GE(got[i].sentAt, got[i - 1].sentAt);
    }
    const CarStateMessage& m = got.back();
    EXPECT_EQ(m.viewId, 1001);
    EXPECT_EQ(m.senderActor, 1);
    EXPECT_EQ(m.state.rotation.y, 0.3826834f);
    EXPECT_EQ(m.state.velocity.x, 10.f);
    EXPECT_EQ(m.state.inputs.steer, 0.5f);
    EXPECT_TRUE(m.state.inputs.nitro);
    EXPECT_TRUE(m.state.lights.brakeLights);
    EXPECT_FALSE(m.state.lights.reverseLights);
    EXPECT_TRUE(driver.seen.states.empty()) << "the owner gets no copy of its own state";
}

TEST(RoomCarState, OnlyTheOwnerSendsAStateForItsCar) {
    RoomTestKit kit;
    TestClient& owner = kit.InRoom("Owner", "Own state");
    TestClient& faker = kit.InRoom("Faker", "Own state");
    ASSERT_TRUE(owner->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return faker->FindObject(1001).has_value(); }));
    EXPECT_FALSE(faker->SendState(1001, Car(1)));
    EXPECT_FALSE(owner->SendState(9001, Car(1))) << "no such car";
    CarState broken = Car(1);
    broken.position.x = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(owner->SendState(1001, broken));

    ASSERT_TRUE(faker->SendRawForTesting(*wire::EncodeClient(wire::State{1001, 1, 0, Car(666)})));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("car state for view 1001 owned by actor 1"); }));
    EXPECT_TRUE(owner.seen.states.empty());
}

}  // namespace
}  // namespace smk
