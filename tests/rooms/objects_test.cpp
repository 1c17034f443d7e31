// Networked objects and car state: view ids, owners, destruction, state relays.
#include <gtest/gtest.h>

#include "RoomTestKit.h"
#include "rooms/protocol/ClientCodec.h"

namespace smk {
namespace {

using testing::RoomTestKit;
using testing::TestClient;

// Checks how a room shares networked objects: how they are numbered, who may change them and what
// becomes of them when their owner goes. Instantiate and Destroy take effect on the caller's own
// copy at once and reach the other members through the server, so a test reads the owner's side
// directly and pumps before it reads another's. Ownership is checked by the client and again by
// the server, and SendRawForTesting goes past the first check to reach the second. Actor numbers
// follow the order of entry, which is why the first player's objects start at 1001 and the
// second's at 2001.
TEST(RoomObjects, ViewIdsAreOwnerTimesAThousandPlusN) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Master", "Ids");
    TestClient& other = kit.InRoom("Other", "Ids");
    auto first = master->Instantiate("Cars/Sport", {0, 2, 0}, Quaternion());
    auto second = master->Instantiate("Cars/Drift", {5, 2, 0}, Quaternion());
    auto others = other->Instantiate("Cars/Sport", {9, 2, 0}, Quaternion());
    ASSERT_TRUE(first && second && others);
    // Actor 1 gets 1 * 1000 + 1 = 1001 and then 1002, while actor 2 starts its own count at 2 *
    // 1000 + 1 = 2001. Each client can therefore number its objects at once, without waiting for
    // the server.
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

// Destroy doesn't wind the count back. With 1001 gone the next car is 1002, so a late message
// about the old car can't be taken for one about the new car.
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
    // The marker call follows the destroy from the same client, so once the witness hears it the
    // server has dealt with the destroy as well. Without it, a car that is still there might only
    // mean that the destroy had not arrived yet.
    ASSERT_TRUE(thief->SendRpc(7, "Marker", RpcTarget::Others, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return witness.seen.Has("rpc 2 Marker"); }));
    EXPECT_TRUE(witness->FindObject(1001)) << "the car outlived the foreign destroy";
    EXPECT_TRUE(kit.server().LogContains("refused from client"));
    // The refusal costs the sender its request and not its connection.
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
    // Go's car has to be known to Stay before the drop, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(kit.PumpUntil([&] { return stay->FindObject(2001).has_value(); }));
    go->Disconnect();
    ASSERT_TRUE(kit.PumpUntil([&] { return stay.seen.Has("left Go"); }));
    EXPECT_FALSE(stay->FindObject(2001));
    const auto& l = stay.seen.lines;
    // The order matters to a listener: when it hears that a player left, none of that player's
    // objects are still around. A missing line would make find return end() on the left and fail
    // the check.
    EXPECT_LT(std::find(l.begin(), l.end(), "destroyed 2001"), std::find(l.begin(), l.end(), "left Go"));
}

// An object's state as its owner hands it over: the room carries these bytes untouched.
std::vector<uint8_t> Payload(uint8_t first, size_t size = 69) {
    std::vector<uint8_t> bytes(size);
    // Each byte follows from the first one and its place, wrapping at 256. Starting from 1 the
    // bytes run 1, 8, 15, and place 37 gives 1 + 259 = 260, stored as 4.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(first + i * 7);
    return bytes;
}

TEST(RoomCarState, TheOwnersStateReachesTheOthersStampedWithItsSender) {
    RoomTestKit kit;
    TestClient& driver = kit.InRoom("Driver", "Sync");
    TestClient& viewer = kit.InRoom("Viewer", "Sync");
    ASSERT_TRUE(driver->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return viewer->FindObject(1001).has_value(); }));
    float x = 0.f;
    // Each pass sends a new state with the next first byte, 1, 2, 3 and on, until three have
    // arrived, so the wait doesn't hang on any single one.
    ASSERT_TRUE(kit.PumpUntil([&] {
        driver->SendState(1001, Payload(static_cast<uint8_t>(x += 1.f)));
        return viewer.seen.states.size() >= 3;
    }));
    const auto& got = viewer.seen.states;
    for (size_t i = 1; i < got.size(); ++i) {
        // The sequence must rise strictly, but two states may carry the same time.
        EXPECT_GT(got[i].sequence, got[i - 1].sequence);
        EXPECT_GE(got[i].sentAt, got[i - 1].sentAt);
    }
    const ObjectStateMessage& m = got.back();
    EXPECT_EQ(m.viewId, 1001);
    EXPECT_EQ(m.senderActor, 1);
    ASSERT_FALSE(m.payload.empty());
    // Which of the sent states came last isn't known, so the expected bytes are rebuilt from the
    // first byte of the one that arrived.
    EXPECT_EQ(m.payload, Payload(m.payload[0])) << "the owner's bytes arrive exactly as they left";
    EXPECT_TRUE(driver.seen.states.empty()) << "the owner gets no copy of its own state";
}

TEST(RoomCarState, OnlyTheOwnerSendsAStateForItsCar) {
    RoomTestKit kit;
    TestClient& owner = kit.InRoom("Owner", "Own state");
    TestClient& faker = kit.InRoom("Faker", "Own state");
    ASSERT_TRUE(owner->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return faker->FindObject(1001).has_value(); }));
    // The client refuses these four by itself: another player's car, an unknown id, an empty state
    // and one byte over the cap. Exactly kMaxObjectStateBytes still goes out.
    EXPECT_FALSE(faker->SendState(1001, Payload(1)));
    EXPECT_FALSE(owner->SendState(9001, Payload(1))) << "no such car";
    EXPECT_FALSE(owner->SendState(1001, {})) << "an empty state";
    EXPECT_FALSE(owner->SendState(1001, Payload(1, kMaxObjectStateBytes + 1))) << "a state over the cap";
    EXPECT_TRUE(owner->SendState(1001, Payload(1, kMaxObjectStateBytes)));

    ASSERT_TRUE(faker->SendRawForTesting(*wire::EncodeClient(wire::State{1001, 1, 0, Payload(66)})));
    // The log line shows that the server has judged the forged state, so the empty record checked
    // next isn't just an early look.
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("car state for view 1001 owned by actor 1"); }));
    EXPECT_TRUE(owner.seen.states.empty());
}

}  // namespace
}  // namespace smk
