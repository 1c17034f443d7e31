// Rooms and seats that outlive their players for a while, against the real server on loopback: a
// dropped player keeps its actor, car and calls for the room's player time-to-live and takes them
// back with its connection's token; an empty room waits for its empty time-to-live.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "RoomTestKit.h"
#include "rooms/protocol/ClientCodec.h"

namespace smk {
namespace {

using namespace std::chrono_literals;
using testing::RoomTestKit;
using testing::TestClient;

// Lets players drop, return or leave, and checks what the room keeps for them meanwhile. Grace
// makes room options with the two waiting times, and Inactive asks one client whether it sees a
// given player as dropped. After a Disconnect the seat is marked inactive and keeps its objects.
// ReconnectAndRejoin takes it back, while LeaveRoom or the end of the time gives it up. Several
// tests wait for Inactive before they go on, because that shows the server has noticed the drop.
RoomOptions Grace(uint32_t playerTtlMs, uint32_t emptyRoomTtlMs = 0) {
    RoomOptions o{true, true, 8};
    o.playerTtlMs = playerTtlMs;
    o.emptyRoomTtlMs = emptyRoomTtlMs;
    return o;
}

// Also false for a player who is no longer in the room, so a negative answer alone doesn't prove
// that someone came back.
bool Inactive(EnetRoomClient& c, int actor) {
    auto p = c.FindPlayer(actor);
    return p && p->isInactive;
}

TEST(RoomRejoin, ADroppedPlayerComesBackAsItselfWithItsCarAndItsCalls) {
    RoomTestKit kit;
    TestClient& stay = kit.Created("Stay", "Grace", Grace(5000));
    TestClient& back = kit.InRoom("Back", "Grace");
    ASSERT_TRUE(back->Instantiate("Cars/Sport", {1, 2, 3}, Quaternion()));
    ASSERT_TRUE(back->SendRpc(2001, "RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered, {int32_t{4}}));
    ASSERT_TRUE(kit.PumpUntil([&] { return stay.seen.Has("rpc 2 RPC_ApplyCarBodyCustomization"); }));

    back->Disconnect();
    ASSERT_TRUE(kit.PumpUntil([&] { return Inactive(*stay, 2); }));
    EXPECT_TRUE(stay->FindObject(2001).has_value()) << "the car waits for its owner";
    EXPECT_FALSE(stay.seen.Has("left Back"));

    // Back may have heard its own call before the drop, so the replay shows as a higher count and
    // not as the line merely being there.
    const int livery = back.seen.Count("rpc 2 RPC_ApplyCarBodyCustomization");
    ASSERT_TRUE(back->ReconnectAndRejoin());
    ASSERT_TRUE(kit.PumpUntil([&] { return back->InRoom(); }));
    EXPECT_EQ(back->LocalActorNumber(), 2) << "the same actor";
    ASSERT_TRUE(back->FindObject(2001).has_value());
    EXPECT_TRUE(back->FindObject(2001)->isMine) << "its own car again";
    ASSERT_TRUE(kit.PumpUntil([&] { return back.seen.Count("rpc 2 RPC_ApplyCarBodyCustomization") > livery; }))
        << "its buffered call replayed";
    // Stay has to see the seat active again. That it is the same seat follows from the actor
    // number checked on Back's side.
    ASSERT_TRUE(kit.PumpUntil([&] { return !Inactive(*stay, 2); }));
    EXPECT_EQ(stay->MasterActorNumber(), 1);

    const std::vector<uint8_t> car(69, 5);
    // The state is sent again on each pass until one arrives, so the wait doesn't hang on a single
    // message.
    ASSERT_TRUE(kit.PumpUntil([&] {
        back->SendState(2001, car);
        return !stay.seen.states.empty();
    })) << "it drives its car again";
}

TEST(RoomRejoin, WhenTheTimeRunsOutTheSeatAndTheCarGo) {
    RoomTestKit kit;
    TestClient& stay = kit.Created("Stay", "Short", Grace(300));
    TestClient& gone = kit.InRoom("Gone", "Short");
    ASSERT_TRUE(gone->Instantiate("Cars/Sport", {}, Quaternion()));
    ASSERT_TRUE(kit.PumpUntil([&] { return stay->FindObject(2001).has_value(); }));
    gone->Disconnect();
    // The drop shows in two stages: first the seat is only inactive, and once the 300 ms are over
    // the car is destroyed and the leave is told.
    ASSERT_TRUE(kit.PumpUntil([&] { return Inactive(*stay, 2); }));
    ASSERT_TRUE(kit.PumpUntil([&] { return stay.seen.Has("left Gone"); }, 2s));
    EXPECT_FALSE(stay->FindObject(2001).has_value());
    const auto& l = stay.seen.lines;
    EXPECT_LT(std::find(l.begin(), l.end(), "destroyed 2001"), std::find(l.begin(), l.end(), "left Gone"));

    // The client still remembers its seat and sends the request, so this returns true. Only the
    // server knows that the time has run out, and its refusal comes back as a failure of the
    // Rejoin operation.
    ASSERT_TRUE(gone->ReconnectAndRejoin());
    ASSERT_TRUE(kit.PumpUntil([&] { return !gone.seen.failures.empty(); }));
    EXPECT_EQ(gone.seen.failures.back().operation, RoomOperation::Rejoin);
    EXPECT_FALSE(gone->InRoom());
    // After that refusal the client has dropped the seat as well and turns the call down without
    // asking the server.
    EXPECT_FALSE(gone->RejoinRoom()) << "no seat left to come back to";
}

TEST(RoomRejoin, OnlyTheTokenOfTheDroppedConnectionTakesItsSeat) {
    RoomTestKit kit;
    TestClient& stay = kit.Created("Stay", "Mine", Grace(5000));
    TestClient& away = kit.InRoom("Away", "Mine");
    away->Disconnect();
    ASSERT_TRUE(kit.PumpUntil([&] { return Inactive(*stay, 2); }));

    TestClient& thief = kit.Connect("Away");  // the same nickname is nothing
    EXPECT_FALSE(thief->RejoinRoom()) << "this client never held a seat";
    wire::RejoinRoom guess{"Mine", {}};
    // The room's name is right and only the token differs from the one the dropped connection
    // held, so the refusal hangs on the token.
    guess.token.fill(0x42);
    ASSERT_TRUE(thief->SendRawForTesting(*wire::EncodeClient(guess)));
    ASSERT_TRUE(kit.PumpUntil([&] { return !thief.seen.failures.empty(); }));
    // The room does exist, yet the answer is the same as for a name that no room has.
    EXPECT_EQ(thief.seen.failures.back().reason, JoinFailReason::RoomNotFound);
    EXPECT_FALSE(thief->InRoom());
    // Pumps for 100 ms, so that a seat wrongly given away would have time to show as active on
    // Stay's side.
    kit.PumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(Inactive(*stay, 2)) << "the seat still waits for its own player";
}

TEST(RoomRejoin, TheMastersDropHandsTheRoomOnAndItsReturnDoesNotTakeItBack) {
    RoomTestKit kit;
    TestClient& master = kit.Created("Master", "Hand on", Grace(5000));
    TestClient& next = kit.InRoom("Next", "Hand on");
    master->Disconnect();
    // The role moves on while actor 1's seat is still being held for its 5000 ms. An inactive
    // master isn't waited for.
    ASSERT_TRUE(kit.PumpUntil([&] { return next->IsMasterClient(); }));
    EXPECT_TRUE(next.seen.Has("master Next"));
    ASSERT_TRUE(master->ReconnectAndRejoin());
    ASSERT_TRUE(kit.PumpUntil([&] { return master->InRoom() && !Inactive(*next, 1); }));
    // Actor 1 is back and has the lowest number, yet actor 2 stays master. The lowest number
    // decides only when a master has to be replaced, not when a player returns.
    EXPECT_EQ(master->MasterActorNumber(), 2);
    EXPECT_TRUE(next->IsMasterClient());
}

TEST(RoomRejoin, APlayerWhoLeavesOnPurposeLeavesAtOnce) {
    RoomTestKit kit;
    TestClient& stay = kit.Created("Stay", "Bye", Grace(5000));
    TestClient& bye = kit.InRoom("Bye", "Bye");
    // LeaveRoom gives the seat up although the room would hold a dropped player's for 5000 ms. The
    // others hear of the leave, and the client has nothing left to rejoin.
    ASSERT_TRUE(bye->LeaveRoom());
    ASSERT_TRUE(kit.PumpUntil([&] { return stay.seen.Has("left Bye"); }));
    EXPECT_FALSE(bye->RejoinRoom());
}

TEST(RoomRejoin, AnEmptyRoomWaitsForItsTimeWithItsScene) {
    RoomTestKit kit;
    // A dropped player's seat isn't kept here, but the empty room is, for 700 ms. Second has to
    // connect and join within that time.
    TestClient& first = kit.Created("First", "Waiting", Grace(0, 700));
    ASSERT_TRUE(first->LoadSceneForRoom("Online"));
    ASSERT_TRUE(kit.PumpUntil([&] { return first.seen.Has("scene Online"); }));
    ASSERT_TRUE(first->LeaveRoom());
    ASSERT_TRUE(kit.PumpUntil([&] { return first.seen.Has("left-room"); }));

    TestClient& second = kit.Connect("Second");
    ASSERT_TRUE(second->JoinRoom("Waiting"));
    ASSERT_TRUE(kit.PumpUntil([&] { return second->InRoom(); })) << "the empty room is still there";
    EXPECT_TRUE(kit.PumpUntil([&] { return second.seen.Has("scene Online"); })) << "with its scene";
    // The count of actor numbers outlives the empty time too: First had 1, so Second gets 2
    // although it is alone.
    EXPECT_EQ(second->LocalActorNumber(), 2);
    ASSERT_TRUE(second->LeaveRoom());
    ASSERT_TRUE(kit.PumpUntil([&] { return second.seen.Has("left-room"); }));

    TestClient& watcher = kit.Connect("Watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(kit.PumpUntil([&] { return !watcher->RoomList().empty(); })) << "an empty room waiting is listed";
    // Second has left as well, so the room is listed with nobody in it for as long as it waits.
    EXPECT_EQ(watcher->RoomList().front().playerCount, 0);
    // The 3 s have to cover the 700 ms that the room waits and the update that takes it off the
    // list.
    ASSERT_TRUE(kit.PumpUntil([&] { return watcher->RoomList().empty(); }, 3s)) << "and leaves the list when it goes";
    TestClient& late = kit.Connect("Late");
    ASSERT_TRUE(late->JoinRoom("Waiting"));
    ASSERT_TRUE(kit.PumpUntil([&] { return !late.seen.failures.empty(); }));
    EXPECT_EQ(late.seen.failures.back().reason, JoinFailReason::RoomNotFound) << "its time ran out";
}

}  // namespace
}  // namespace smk
