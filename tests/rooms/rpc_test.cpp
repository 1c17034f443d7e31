// Remote calls: targets, server order, buffered calls for players who join later, their removal,
// the buffer caps, and the master's rules checked against the stamped sender.
#include <gtest/gtest.h>

#include "RoomTestKit.h"

namespace smk {
namespace {

using testing::RoomTestKit;
using testing::TestClient;

// Every test here builds its own RoomTestKit, lets one or two clients send calls, and pumps until
// a recorded line or count shows that they arrived. What a client heard is read back from its seen
// recorder, either as text lines or as the calls themselves. Actor numbers follow the order of
// joining, so the first player is 1 and its first object is view 1001. To prove that something did
// not arrive, a test sends a later call and waits for that one, since calls are delivered in the
// server's order.
constexpr int kSceneView = 7;  // a scene object's fixed view id, the same on every machine

// Flattens the recorded calls into text in arrival order, so a whole history compares as one
// vector: a call "b3" from actor 2 becomes "2:b3".
std::vector<std::string> Methods(const testing::Recorder& r) {
    std::vector<std::string> out;
    for (const auto& c : r.rpcs) out.push_back(std::to_string(c.senderActor) + ":" + c.method);
    return out;
}

TEST(RoomRpc, AllReachesTheSenderInServerOrderAndOthersDoesNot) {
    RoomTestKit kit;
    TestClient& a = kit.InRoom("A", "Order");
    TestClient& b = kit.InRoom("B", "Order");
    ASSERT_TRUE(kit.PumpUntil([&] { return a->Players().size() == 2u; }));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(a->SendRpc(kSceneView, "a" + std::to_string(i), RpcTarget::All, {}));
        ASSERT_TRUE(b->SendRpc(kSceneView, "b" + std::to_string(i), RpcTarget::All, {}));
        // Pumping after each pair mixes the two senders' calls round by round. Which of a0 and b0
        // the server takes first is left open; the test asks only that both clients see the same
        // choice.
        kit.PumpAll();
    }
    ASSERT_TRUE(a->SendRpc(kSceneView, "only-b", RpcTarget::Others, {}));
    // Sent after "only-b" by the same client, so once "end" has arrived, "only-b" is either
    // already recorded or was never delivered.
    ASSERT_TRUE(a->SendRpc(kSceneView, "end", RpcTarget::All, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return a.seen.Has("rpc 1 end") && b.seen.Has("rpc 1 end"); }));
    auto seenByA = Methods(a.seen);
    auto seenByB = Methods(b.seen);
    // Takes out the one call that A is not meant to get, so the two lists must then match element
    // by element.
    std::erase(seenByB, "1:only-b");
    EXPECT_EQ(seenByA, seenByB) << "every copy arrives in the one order the server chose";
    // Five rounds of two calls plus "end" make 11. Without this count, two lists cut short in the
    // same way would still be equal.
    EXPECT_EQ(seenByA.size(), 11u);
    EXPECT_FALSE(a.seen.Has("rpc 1 only-b"));
    EXPECT_TRUE(b.seen.Has("rpc 1 only-b"));
}

TEST(RoomRpc, ParametersArriveAsSent) {
    RoomTestKit kit;
    TestClient& a = kit.InRoom("A", "Params");
    TestClient& b = kit.InRoom("B", "Params");
    ASSERT_TRUE(kit.PumpUntil([&] { return a->Players().size() == 2u; }));
    // The livery call: colours as vectors, levels as ints, a driver name.
    std::vector<RpcValue> livery{Vector3{1, 0, 0}, int32_t{3}, Vector3{1, 1, 1}, Vector3{0.5f, 0.5f, 0.5f},
                                 Vector3{0, 0, 0}, 0.6f, Vector3{0.2f, 0.2f, 0.2f}, Vector3{1, 1, 1},
                                 Vector3{0, 0.5f, 1}, Vector3{0, 1, 0}, std::string("Mia"), 0.75f, int32_t{2}};
    // No object 1001 was created in this test: the call is relayed by its view id alone, without
    // the object having to exist.
    ASSERT_TRUE(a->SendRpc(1001, "RPC_ApplyCarBodyCustomization", RpcTarget::Others, livery));
    ASSERT_TRUE(kit.PumpUntil([&] { return !b.seen.rpcs.empty(); }));
    const RoomRpc& got = b.seen.rpcs.back();
    EXPECT_EQ(got.viewId, 1001);
    EXPECT_EQ(got.senderActor, 1);
    ASSERT_EQ(got.params.size(), livery.size());
    // index() tells which type the variant holds, so an int that arrived as a float fails here
    // even if its value looks the same.
    for (size_t i = 0; i < livery.size(); ++i) EXPECT_EQ(got.params[i].index(), livery[i].index()) << i;
    // Three of the thirteen values are also compared by content. Positions count from zero, so the
    // name is 10, the float after it 11, and the vector {0, 0.5, 1} is 8.
    EXPECT_EQ(std::get<std::string>(got.params[10]), "Mia");
    EXPECT_EQ(std::get<float>(got.params[11]), 0.75f);
    EXPECT_EQ(std::get<Vector3>(got.params[8]).z, 1.f);
}

TEST(RoomRpc, BufferedCallsReachALateJoinerInTheOrderTheServerGotThem) {
    RoomTestKit kit;
    TestClient& a = kit.InRoom("Ann", "Late");
    ASSERT_TRUE(a->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(a->SendRpc(kSceneView, "RPC_SetupWeather", RpcTarget::AllBuffered, {int32_t{3}}));
    // OthersBuffered skips the sender but is still stored. Ann never hears this call, and the late
    // joiner does.
    ASSERT_TRUE(a->SendRpc(kSceneView, "RPC_AssignPlayerName", RpcTarget::OthersBuffered,
                           {int32_t{1001}, std::string("Ann"), int32_t{2}, int32_t{0}, int32_t{12}, int32_t{0}}));
    // Ann is alone in the room, so this reaches nobody now, and as it is not buffered it must be
    // missing from the replay too.
    ASSERT_TRUE(a->SendRpc(kSceneView, "KickPlayerRPC", RpcTarget::Others, {std::string("Nobody")}));
    ASSERT_TRUE(a->SendRpc(1001, "RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered, {int32_t{1}}));
    ASSERT_TRUE(a->SendRpc(kSceneView, "EnableOtherPlayerPointerRPC", RpcTarget::AllBuffered, {int32_t{1001}}));
    // The last call comes back to Ann because AllBuffered includes the sender. That shows the
    // server has taken everything before it, so the late join cannot overtake the calls.
    ASSERT_TRUE(kit.PumpUntil([&] { return a.seen.Has("rpc 1 EnableOtherPlayerPointerRPC"); }));

    TestClient& late = kit.InRoom("Late", "Late");
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 1 EnableOtherPlayerPointerRPC"); }));
    // Objects and calls are replayed as one history: the car comes before the weather call because
    // it was created first, and so it exists before the call aimed at it.
    const std::vector<std::string> expected{"joined Late", "object 1001 Cars/Sport", "rpc 1 RPC_SetupWeather",
                                            "rpc 1 RPC_AssignPlayerName", "rpc 1 RPC_ApplyCarBodyCustomization",
                                            "rpc 1 EnableOtherPlayerPointerRPC"};
    std::vector<std::string> got(late.seen.lines.begin() + 1, late.seen.lines.end());  // after "connected"
    EXPECT_EQ(got, expected) << "no kick: it was not buffered";
    // The rpcs list holds calls only, so the object line does not count and index 1 is the second
    // replayed call, RPC_AssignPlayerName.
    const RoomRpc& name = late.seen.rpcs[1];
    EXPECT_EQ(std::get<std::string>(name.params[1]), "Ann");
    EXPECT_EQ(std::get<int32_t>(name.params[4]), 12);
}

TEST(RoomRpc, ADestroyedObjectsBufferedCallsAreGone) {
    RoomTestKit kit;
    TestClient& a = kit.InRoom("A", "Gone");
    ASSERT_TRUE(a->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(a->SendRpc(1001, "RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered, {int32_t{1}}));
    ASSERT_TRUE(a->Destroy(1001));
    ASSERT_TRUE(a->Instantiate("Cars/Sport", {}, Quaternion()));
    // The second car is 1002, not 1001: the number of a destroyed object is not handed out again,
    // so old calls cannot land on a new car.
    ASSERT_TRUE(a->SendRpc(1002, "RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered, {int32_t{2}}));
    // A call for the car that is gone is relayed to those present but not kept.
    ASSERT_TRUE(a->SendRpc(1001, "Stale", RpcTarget::AllBuffered, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return a.seen.Has("rpc 1 Stale"); }));

    TestClient& late = kit.InRoom("Late", "Gone");
    // This stops as soon as one call is in, which alone would not show that no second one follows.
    // The marker below settles that.
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.rpcs.size() == 1u; }));
    ASSERT_TRUE(a->SendRpc(kSceneView, "Marker", RpcTarget::All, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 1 Marker"); }));
    EXPECT_FALSE(late.seen.Has("object 1001 Cars/Sport"));
    EXPECT_TRUE(late.seen.Has("object 1002 Cars/Sport"));
    EXPECT_FALSE(late.seen.Has("rpc 1 Stale"));
    EXPECT_EQ(late.seen.rpcs.front().viewId, 1002);
    // The parameter 2 belongs to the second car's call; a 1 here would be the destroyed car's call
    // coming back.
    EXPECT_EQ(std::get<int32_t>(late.seen.rpcs.front().params[0]), 2);
}

TEST(RoomRpc, ALeavingPlayersBufferedCallsAreGone) {
    RoomTestKit kit;
    TestClient& stay = kit.InRoom("Stay", "Leaver");
    TestClient& go = kit.InRoom("Go", "Leaver");
    // Go is actor 2, so its first object gets view 2001, which the calls below rely on.
    ASSERT_TRUE(go->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(go->SendRpc(kSceneView, "RPC_AssignPlayerName", RpcTarget::OthersBuffered, {int32_t{2001}}));
    // Stay sends this one, but it is aimed at Go's car. It has to go because its object goes,
    // while RPC_AssignPlayerName above has to go because its sender does.
    ASSERT_TRUE(stay->SendRpc(2001, "ForTheLeaversCar", RpcTarget::AllBuffered, {}));
    // Sender and view both outlive Go, so this is the one buffered call that must survive. Being
    // the last one sent, it also marks the end of the replay for the late joiner.
    ASSERT_TRUE(stay->SendRpc(kSceneView, "RPC_SetupWeather", RpcTarget::AllBuffered, {int32_t{1}}));
    ASSERT_TRUE(kit.PumpUntil([&] { return go.seen.Has("rpc 1 RPC_SetupWeather"); }));
    ASSERT_TRUE(go->LeaveRoom());
    // Late may join only after the server has handled the departure, or it would still be given
    // Go's car and calls.
    ASSERT_TRUE(kit.PumpUntil([&] { return stay.seen.Has("left Go"); }));

    TestClient& late = kit.InRoom("Late", "Leaver");
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 1 RPC_SetupWeather"); }));
    EXPECT_EQ(Methods(late.seen), (std::vector<std::string>{"1:RPC_SetupWeather"}));
    EXPECT_TRUE(late->Objects().empty());
}

TEST(RoomRpc, BufferedCallsStayWithinTheirCaps) {
    RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig();
    // With three per player, A's six calls leave a3 to a5 and B's five leave b2 to b4. Those six
    // fit in the room's eight, so neither player pushes out the other's.
    config.maxBufferedCallsPerPlayer = 3;
    config.maxBufferedPerRoom = 8;
    RoomTestKit kit(config);
    TestClient& a = kit.InRoom("A", "Caps");
    TestClient& b = kit.InRoom("B", "Caps");
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(a->SendRpc(kSceneView, "a" + std::to_string(i), RpcTarget::AllBuffered, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return a.seen.Has("rpc 1 a5"); }));  // A's calls are in before B's
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(b->SendRpc(kSceneView, "b" + std::to_string(i), RpcTarget::AllBuffered, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return a.seen.Has("rpc 2 b4"); }));
    // Six calls from A and five from B make 11. The caps limit what is kept for later, not what is
    // relayed to those present.
    EXPECT_EQ(b.seen.rpcs.size(), 11u) << "everyone present gets every call";

    TestClient& late = kit.InRoom("Late", "Caps");
    ASSERT_TRUE(a->SendRpc(kSceneView, "Marker", RpcTarget::Others, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 1 Marker"); }));
    // Each keeps its newest three: the cap per player, and no more than half of the room's eight.
    EXPECT_EQ(Methods(late.seen),
              (std::vector<std::string>{"1:a3", "1:a4", "1:a5", "2:b2", "2:b3", "2:b4", "1:Marker"}));
}

TEST(RoomRpc, AKickIsFromTheMasterOnlyWhenItsStampedSenderIsTheMaster) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Master", "Kick");
    TestClient& rogue = kit.InRoom("Rogue", "Kick");
    TestClient& target = kit.InRoom("Target", "Kick");
    ASSERT_TRUE(kit.PumpUntil([&] { return rogue->Players().size() == 3u && master->Players().size() == 3u; }));
    // The server relays a kick from an ordinary member like any other call. Obeying it or not is
    // up to the receiver, through IsFromMaster.
    ASSERT_TRUE(rogue->SendRpc(kSceneView, "KickPlayerRPC", RpcTarget::Others, {std::string("Target")}));
    // Waiting for each kick before sending the next fixes their places in the list: index 0 is the
    // rogue's, index 1 the master's.
    ASSERT_TRUE(kit.PumpUntil([&] { return target.seen.rpcs.size() == 1u; }));
    ASSERT_TRUE(master->SendRpc(kSceneView, "KickPlayerRPC", RpcTarget::Others, {std::string("Target")}));
    ASSERT_TRUE(kit.PumpUntil([&] { return target.seen.rpcs.size() == 2u; }));
    const RoomRpc& fromRogue = target.seen.rpcs[0];
    const RoomRpc& fromMaster = target.seen.rpcs[1];
    EXPECT_EQ(fromRogue.senderActor, 2);
    EXPECT_FALSE(target->IsFromMaster(fromRogue)) << "the rogue's kick is ignored";
    EXPECT_EQ(fromMaster.senderActor, 1);
    EXPECT_TRUE(target->IsFromMaster(fromMaster)) << "the master's kick is obeyed";

    // When the master leaves, the next master's kicks count and the old master's would not.
    master->Disconnect();
    // Actor 1 is gone, and the role passes to Rogue, actor 2, rather than to Target, actor 3.
    ASSERT_TRUE(kit.PumpUntil([&] { return target.seen.Has("master Rogue"); }));
    // The same two recorded calls now give the opposite answers. IsFromMaster compares the sender
    // with the master at the time of asking, so a call checked late may be judged differently from
    // one checked on arrival.
    EXPECT_TRUE(target->IsFromMaster(fromRogue));
    EXPECT_FALSE(target->IsFromMaster(fromMaster));
}

}  // namespace
}  // namespace smk
