// What a hosted room platform gives its players, against the real server on loopback: room
// properties shown in the lobby and filtered by, a random room found (or made) by its properties,
// and seats held for friends.
#include <gtest/gtest.h>

#include "RoomTestKit.h"
#include "rooms/protocol/ClientCodec.h"

namespace smk {
namespace {

using testing::FindRoom;
using testing::RoomTestKit;
using testing::TestClient;

// Tries out the ways to find a room by something other than its name, and who may have a seat in
// it. Mode makes options with one property, the mode, which lobby filters and random joins compare
// with a RoomFilter. Properties and held seats may be changed by the room's master alone. The
// client checks this first, and the server checks it again for messages sent raw. Held seats go by
// user id, so Friend connects clients with an id of their own, and Enters tells whether such a
// client got into a room.
RoomOptions Mode(const std::string& mode, int maxPlayers = 8) {
    return RoomOptions{true, true, maxPlayers, {{"mode", mode}}};
}

TEST(RoomPlatform, AFilteredLobbyListsOnlyTheMatchingRoomsAndFollowsTheirProperties) {
    RoomTestKit kit;
    TestClient& drift = kit.Created("Dee", "Drifters", Mode("drift"));
    TestClient& race = kit.Created("Ray", "Racers", Mode("race"));
    TestClient& watcher = kit.Connect("Watcher");
    // Both rooms exist by now, so the first list already shows the filter at work: of the two,
    // only Drifters holds the mode asked for.
    ASSERT_TRUE(watcher->JoinLobby(RoomFilter{{"mode", std::string("drift")}}));
    ASSERT_TRUE(kit.PumpUntil([&] { return !watcher.seen.listUpdates.empty(); }));
    ASSERT_EQ(watcher->RoomList().size(), 1u);
    const RoomInfo& listed = watcher->RoomList().front();
    EXPECT_EQ(listed.name, "Drifters");
    EXPECT_EQ(std::get<std::string>(listed.properties.at("mode")), "drift") << "the properties come with the room";

    // The master changes its room's properties: it stops matching and leaves this list; the other
    // room starts matching and enters it.
    ASSERT_TRUE(drift->SetRoomCustomProperties({{"mode", std::string("race")}}));
    // The mode is replaced and laps is added, so Racers ends up with the two properties that the
    // wait on its own member asks for below.
    ASSERT_TRUE(race->SetRoomCustomProperties({{"mode", std::string("drift")}, {"laps", int32_t{3}}}));
    // The two changes come from different clients and may arrive in either order, so the wait asks
    // only for the end state.
    ASSERT_TRUE(kit.PumpUntil([&] {
        return !FindRoom(watcher->RoomList(), "Drifters") && FindRoom(watcher->RoomList(), "Racers");
    }));
    EXPECT_EQ(std::get<int32_t>(FindRoom(watcher->RoomList(), "Racers")->properties.at("laps")), 3);
    ASSERT_TRUE(kit.PumpUntil([&] { return race->CurrentRoom()->properties.size() == 2; }))
        << "the members see the room's properties too";
    EXPECT_FALSE(race.seen.lines.empty());

    // A second watcher without a filter sees both rooms, which shows that a filter narrows one
    // client's list and nobody else's.
    TestClient& all = kit.Connect("All");
    ASSERT_TRUE(all->JoinLobby());
    ASSERT_TRUE(kit.PumpUntil([&] { return all->RoomList().size() == 2; })) << "no filter, every room";
}

TEST(RoomPlatform, OnlyTheMasterSetsTheRoomsPropertiesAndNeverPastTheirCap) {
    RoomTestKit kit;
    TestClient& master = kit.Created("Master", "Props", Mode("drift"));
    TestClient& guest = kit.InRoom("Guest", "Props");
    EXPECT_FALSE(guest->SetRoomCustomProperties({{"mode", std::string("race")}})) << "the client knows the rule";
    // Sent raw to get past the client's own refusal, so that the server has to apply the rule by
    // itself.
    ASSERT_TRUE(guest->SendRawForTesting(*wire::EncodeClient(wire::SetRoomCustomProperties{{{"mode", std::string("x")}}})));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("room properties from a player who is not the master"); }));
    Properties many;
    // These keys would just fill an empty room. With the mode already held, the merged set would
    // be one over kMaxRoomProperties, so the count has to be made on the result and not on the
    // change.
    for (size_t i = 0; i < kMaxRoomProperties; ++i) many["k" + std::to_string(i)] = true;
    EXPECT_FALSE(master->SetRoomCustomProperties(many)) << "with the mode already there, one too many";
    ASSERT_TRUE(master->SendRawForTesting(*wire::EncodeClient(wire::SetRoomCustomProperties{many})));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("more room properties than a room may hold"); }));
    // A newcomer's lobby list comes from the server, so the check doesn't rest on what the
    // master's or the guest's client believes.
    TestClient& watcher = kit.Connect("Watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(kit.PumpUntil([&] { return FindRoom(watcher->RoomList(), "Props") != nullptr; }));
    const auto& props = FindRoom(watcher->RoomList(), "Props")->properties;
    EXPECT_EQ(props.size(), 1u) << "neither the guest's change nor the set past the cap took";
    EXPECT_EQ(std::get<std::string>(props.at("mode")), "drift");
}

TEST(RoomPlatform, ARandomJoinFindsTheFullestMatchingRoomWithASeatOrMakesOne) {
    RoomTestKit kit;
    TestClient& seeker = kit.Connect("Seeker");
    const RoomFilter drift{{"mode", std::string("drift")}};
    // No room exists yet. The request still goes out, and the refusal comes back as a failure that
    // names both the reason and the operation.
    ASSERT_TRUE(seeker->JoinRandomRoom(drift));
    ASSERT_TRUE(kit.PumpUntil([&] { return !seeker.seen.failures.empty(); }));
    EXPECT_EQ(seeker.seen.failures.back().reason, JoinFailReason::NoMatchingRoom);
    EXPECT_EQ(seeker.seen.failures.back().operation, RoomOperation::JoinRandom);

    // The rooms to choose from are Race with 1 of 8 in the wrong mode, Full drift with 1 of 1,
    // Quiet drift with 1 of 8, Busy drift with 2 of 8 and Closed drift with 3 of 8. Only Quiet and
    // Busy qualify, and Busy has more players.
    kit.Created("Racer", "Race", Mode("race"));
    kit.Created("Full", "Full drift", Mode("drift", 1));
    TestClient& quiet = kit.Created("Quiet", "Quiet drift", Mode("drift"));
    TestClient& busy = kit.Created("Busy", "Busy drift", Mode("drift"));
    kit.InRoom("Busy2", "Busy drift");
    // A closed room, fuller than any: still never the one found.
    TestClient& closed = kit.Created("Shut", "Closed drift", Mode("drift"));
    kit.InRoom("Shut2", "Closed drift");
    kit.InRoom("Shut3", "Closed drift");
    ASSERT_TRUE(closed->SetRoomOpen(false));
    // The closing has to take effect before the seeker asks, or the fullest room would still be
    // open to it.
    ASSERT_TRUE(kit.PumpUntil([&] { return !closed->CurrentRoom()->isOpen; }));
    (void)quiet;
    (void)busy;

    ASSERT_TRUE(seeker->JoinRandomRoom(drift));
    ASSERT_TRUE(kit.PumpUntil([&] { return seeker->InRoom(); }));
    EXPECT_EQ(seeker->CurrentRoom()->name, "Busy drift") << "not the race, not the full or closed one, the fullest";

    TestClient& maker = kit.Connect("Maker");
    // The drift rooms above have no night property, so nothing matches both entries and a room has
    // to be made.
    const RoomFilter night{{"mode", std::string("drift")}, {"night", true}};
    ASSERT_TRUE(maker->JoinRandomOrCreateRoom(night, "", RoomOptions{true, true, 4}));
    ASSERT_TRUE(kit.PumpUntil([&] { return maker->InRoom(); }));
    EXPECT_TRUE(maker.seen.Has("created " + maker->CurrentRoom()->name)) << "made, named by the server";
    // The options passed in carry no properties, so these can only come from the filter. Without
    // them the join by Next below would find no match.
    EXPECT_TRUE(Matches(maker->CurrentRoom()->properties, night)) << "the made room holds the filter";
    TestClient& next = kit.Connect("Next");
    ASSERT_TRUE(next->JoinRandomRoom(night));
    ASSERT_TRUE(kit.PumpUntil([&] { return next->InRoom(); }));
    EXPECT_EQ(next->CurrentRoom()->name, maker->CurrentRoom()->name) << "the next such join finds it";
}

// Makes a client outside the kit, with a user id that held seats are matched against. The kit
// doesn't pump it, so whoever waits on it has to call Pump, as Enters does. The checks are EXPECT
// and not ASSERT because an ASSERT returns without a value and can't stand in a function that has
// a result.
std::unique_ptr<EnetRoomClient> Friend(RoomTestKit& kit, const std::string& userId) {
    auto c = std::make_unique<EnetRoomClient>(RoomConnectSettings{"127.0.0.1", kit.server().port(), "Friend", userId});
    EXPECT_TRUE(c->ConnectUsingSettings());
    EXPECT_TRUE(kit.PumpUntil([&] {
        c->Pump();
        return c->IsConnected();
    }));
    return c;
}

// Asks to join and waits for either answer, so a refusal ends the wait as soon as a success does.
// The result is whether the client is in the room.
bool Enters(RoomTestKit& kit, EnetRoomClient& c, const std::string& room) {
    bool failed = false;
    const int sub = c.joinFailed.Subscribe([&](const JoinFailure&) { failed = true; });
    EXPECT_TRUE(c.JoinRoom(room));
    EXPECT_TRUE(kit.PumpUntil([&] {
        c.Pump();
        return c.InRoom() || failed;
    }));
    // The handler writes to the local variable failed. If it stayed subscribed, the client's next
    // refusal would write to a variable that no longer exists.
    c.joinFailed.Unsubscribe(sub);
    return c.InRoom();
}

TEST(RoomPlatform, ASeatHeldForAFriendIsTheFriendsAlone) {
    using namespace std::chrono_literals;
    RoomTestKit kit;
    TestClient& host = kit.Connect("Host");
    RoomOptions options{true, true, 2};
    // Of the two seats the host takes one and the other is held for friend-1, so nobody else finds
    // a free one although the room has a single player.
    options.expectedUsers = {"friend-1"};
    ASSERT_TRUE(host->CreateRoom("Two seats", options));
    ASSERT_TRUE(kit.PumpUntil([&] { return host->InRoom(); }));

    auto stranger = Friend(kit, "stranger");
    EXPECT_FALSE(Enters(kit, *stranger, "Two seats")) << "the one free seat is held";
    auto nobody = Friend(kit, "");
    EXPECT_FALSE(Enters(kit, *nobody, "Two seats")) << "a player without a user id is nobody's friend";
    auto friendly = Friend(kit, "friend-1");
    EXPECT_TRUE(Enters(kit, *friendly, "Two seats"));

    // Only the master holds seats.
    EXPECT_FALSE(friendly->SetExpectedUsers({"someone"}));
    ASSERT_TRUE(friendly->SendRawForTesting(*wire::EncodeClient(wire::SetExpectedUsers{{"someone"}})));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("reserved seats from a player who is not the master"); }));

    // The master holds a seat later, in a room of three.
    TestClient& host2 = kit.Connect("Host2");
    ASSERT_TRUE(host2->CreateRoom("Three seats", RoomOptions{true, true, 3}));
    ASSERT_TRUE(kit.PumpUntil([&] { return host2->InRoom(); }));
    ASSERT_TRUE(host2->SetExpectedUsers({"friend-2"}));
    // The test has no event to wait for here, so it pumps for 200 ms to let the request reach the
    // server before the joins start to count on it.
    kit.PumpUntil([] { return false; }, 200ms);
    auto first = Friend(kit, "first");
    // Of the three seats the host has one and friend-2 has one on hold, which leaves one for
    // First. Second then finds only the held seat and is refused, and friend-2 can still take it.
    EXPECT_TRUE(Enters(kit, *first, "Three seats")) << "one seat free, one held";
    auto second = Friend(kit, "second");
    EXPECT_FALSE(Enters(kit, *second, "Three seats"));
    auto friend2 = Friend(kit, "friend-2");
    EXPECT_TRUE(Enters(kit, *friend2, "Three seats"));
}

}  // namespace
}  // namespace smk
