// A scene loaded for the whole room, late joiners included, and the paused message queue that
// keeps a loading scene from missing its calls.
#include <gtest/gtest.h>

#include "RoomTestKit.h"

namespace smk {
namespace {

using testing::RoomTestKit;
using testing::TestClient;

// Checks that a scene requested by the master becomes part of what the room replays, that another
// member's request stays with that member, and that a paused client holds calls in order while it
// drops states. The tests read the recorder's text lines, since the order of scene, object and
// call lines is what matters. A later marker call bounds the wait wherever something must not
// arrive.
TEST(RoomScene, TheMastersSceneLoadsForEveryMemberAndForLateJoiners) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Master", "Scenes");
    TestClient& early = kit.InRoom("Early", "Scenes");
    ASSERT_TRUE(kit.PumpUntil([&] { return master->Players().size() == 2u; }));
    ASSERT_TRUE(master->LoadSceneForRoom("Online"));
    ASSERT_TRUE(master->LoadSceneForRoom("Online")) << "asking again (created, then joined) is harmless";
    ASSERT_TRUE(master->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return master.seen.Has("scene Online") && early.seen.Has("scene Online"); }));

    TestClient& late = kit.InRoom("Late", "Scenes");
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("object 1001 Cars/Sport"); }));
    const std::vector<std::string> expected{"connected", "joined Scenes", "scene Online", "object 1001 Cars/Sport"};
    // The whole history is compared, so an extra line, such as a second scene, fails as well as a
    // wrong order.
    EXPECT_EQ(late.seen.lines, expected) << "the scene comes before the objects that live in it";
    // The late joiner asks too, as the lobby does on joining: it is not told twice.
    ASSERT_TRUE(late->LoadSceneForRoom("Online"));
    // Goes out after the repeated requests, so by the time it arrives any second scene line would
    // have been recorded.
    ASSERT_TRUE(master->SendRpc(3, "Marker", RpcTarget::All, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 1 Marker") && master.seen.Has("rpc 1 Marker"); }));
    // One line each, although the master asked twice and the late joiner both was told by the room
    // and asked for itself.
    for (TestClient* c : {&master, &early, &late}) EXPECT_EQ(c->seen.Count("scene Online"), 1);
}

TEST(RoomScene, AnotherMembersRequestLoadsForItselfOnly) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Master", "Own scene");
    TestClient& other = kit.InRoom("Other", "Own scene");
    ASSERT_TRUE(kit.PumpUntil([&] { return master->Players().size() == 2u; }));
    // The request succeeds for a member who is not the master; it just isn't passed on to the
    // room.
    ASSERT_TRUE(other->LoadSceneForRoom("Garage"));
    ASSERT_TRUE(kit.PumpUntil([&] { return other.seen.Has("scene Garage"); }));
    ASSERT_TRUE(other->SendRpc(3, "Marker", RpcTarget::All, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return master.seen.Has("rpc 2 Marker"); }));
    EXPECT_FALSE(master.seen.Has("scene Garage"));
    TestClient& late = kit.InRoom("Late", "Own scene");
    ASSERT_TRUE(other->SendRpc(3, "Marker2", RpcTarget::All, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 2 Marker2"); }));
    // The request was not stored either, or the replay on joining would have brought it before
    // Marker2.
    EXPECT_FALSE(late.seen.Has("scene Garage"));
}

TEST(RoomScene, APausedQueueHoldsCallsAndDropsCarStatesUntilResumed) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Master", "Pause");
    ASSERT_TRUE(master->LoadSceneForRoom("Online"));
    ASSERT_TRUE(master->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(master->SendRpc(1001, "RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered, {int32_t{1}}));
    ASSERT_TRUE(kit.PumpUntil([&] { return master.seen.Has("rpc 1 RPC_ApplyCarBodyCustomization"); }));

    // Connected but not yet in the room, because the handler below must be in place before the
    // join. The scene and the objects after it arrive together with the join.
    TestClient& late = kit.Connect("Late");
    // What the game does: the scene starts loading, and the room waits until it is built.
    late->sceneLoadRequested.Subscribe([&](const std::string&) { late->SetMessageQueueRunning(false); });
    ASSERT_TRUE(late->JoinRoom("Pause"));
    // The two waiting messages are the car and its livery call, which follow the scene in the
    // replay.
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("scene Online") && late->queuedMessages() >= 2u; }));
    EXPECT_FALSE(late.seen.Has("object 1001 Cars/Sport"));
    ASSERT_TRUE(master->SendRpc(3, "Tick", RpcTarget::Others, {}));
    const std::vector<uint8_t> car(16, 1);
    ASSERT_TRUE(kit.PumpUntil([&] {
        // A state goes out each time the condition is checked, until the client has counted at
        // least one as dropped.
        master->SendState(1001, car);
        return late->queuedMessages() >= 3u && late->statesDroppedWhilePaused() >= 1u;
    }));
    // Car, livery and tick make exactly three, however many states were sent. A queued state would
    // push the count higher.
    EXPECT_EQ(late->queuedMessages(), 3u) << "the car, its livery and the tick wait; the states do not";
    EXPECT_TRUE(late.seen.states.empty());

    // Resuming hands out the held messages in their original order. The tick was queued last, so
    // its arrival means the queue has been emptied.
    late->SetMessageQueueRunning(true);
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 1 Tick"); }));
    const auto& l = late.seen.lines;
    // Gives the position of a line, or the length of the list if it is missing. As the tick is
    // known to be there, a missing earlier line gets a larger number than the one it is compared
    // with and fails its check.
    auto at = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    EXPECT_LT(at("scene Online"), at("object 1001 Cars/Sport"));
    EXPECT_LT(at("object 1001 Cars/Sport"), at("rpc 1 RPC_ApplyCarBodyCustomization"));
    EXPECT_LT(at("rpc 1 RPC_ApplyCarBodyCustomization"), at("rpc 1 Tick"));
}

}  // namespace
}  // namespace smk
