// The lobby and room membership against a real server on loopback.
#include <gtest/gtest.h>

#include "RoomTestKit.h"
#include "rooms/protocol/ProtocolLimits.h"

namespace smk {
namespace {

using testing::FindRoom;
using testing::RoomTestKit;
using testing::TestClient;

// Checks that the lobby's list and a room's membership follow what the players do. A request made
// on a client returns at once and its answer comes in as the kit pumps, so a check on a result
// first waits in PumpUntil. What a client has been told is read from its seen record, and what it
// holds now from calls such as RoomList and CurrentRoom. The lobby tests look at rooms from
// outside through a watcher. The join tests cover refusals, a race for a seat, actor numbers and
// the handing on of the master role.
TEST(RoomLobby, ListFollowsCreationJoinsAndRemoval) {
    RoomTestKit kit;
    TestClient& watcher = kit.Connect("Watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    // Being in the lobby and having received a list are waited for together, because front() on an
    // empty listUpdates would be undefined.
    ASSERT_TRUE(kit.PumpUntil([&] { return watcher->InLobby() && !watcher.seen.listUpdates.empty(); }));
    EXPECT_TRUE(watcher.seen.listUpdates.front().empty()) << "the first list of an empty server has no rooms";

    TestClient& ann = kit.InRoom("Ann", "Ann's Room/Elite", 4);
    ASSERT_TRUE(kit.PumpUntil([&] {
        auto* r = FindRoom(watcher->RoomList(), "Ann's Room/Elite");
        return r && r->playerCount == 1;
    }));
    // FindRoom gives a pointer, so the room is read here, before the next pump can change the
    // watcher's list.
    const RoomInfo& listed = *FindRoom(watcher->RoomList(), "Ann's Room/Elite");
    EXPECT_TRUE(listed.isOpen);
    EXPECT_TRUE(listed.isVisible);
    EXPECT_EQ(listed.maxPlayers, 4);

    TestClient& bob = kit.InRoom("Bob", "Ann's Room/Elite");
    ASSERT_TRUE(kit.PumpUntil([&] { return FindRoom(watcher->RoomList(), "Ann's Room/Elite")->playerCount == 2; }));

    ASSERT_TRUE(ann->LeaveRoom());
    ASSERT_TRUE(bob->LeaveRoom());
    ASSERT_TRUE(kit.PumpUntil([&] { return watcher->RoomList().empty(); }));
    // A removal arrives as a record of its own. RoomList drops the room, while the last update
    // still names it with removedFromList set, so an empty list goes together with an update of
    // size 1.
    const auto& last = watcher.seen.listUpdates.back();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].name, "Ann's Room/Elite");
    EXPECT_TRUE(last[0].removedFromList);
}

TEST(RoomLobby, HiddenRoomsAreNeverListedAndClosedOnesAre) {
    RoomTestKit kit;
    TestClient& hidden = kit.Connect("Hid");
    // The options read open, visible, seats. Secret is open but hidden, and Shut below is closed
    // but visible, so each room tests one flag alone.
    ASSERT_TRUE(hidden->CreateRoom("Secret", RoomOptions{true, false, 4}));
    ASSERT_TRUE(kit.PumpUntil([&] { return hidden->InRoom(); }));
    TestClient& closed = kit.Connect("Clo");
    ASSERT_TRUE(closed->CreateRoom("Shut", RoomOptions{false, true, 4}));
    ASSERT_TRUE(kit.PumpUntil([&] { return closed->InRoom(); }));

    // The watcher connects only after both rooms exist, so its very first list already has to
    // leave out Secret and carry Shut.
    TestClient& watcher = kit.Connect("Watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(kit.PumpUntil([&] { return !watcher.seen.listUpdates.empty(); }));
    EXPECT_EQ(FindRoom(watcher->RoomList(), "Secret"), nullptr);
    ASSERT_NE(FindRoom(watcher->RoomList(), "Shut"), nullptr);
    EXPECT_FALSE(FindRoom(watcher->RoomList(), "Shut")->isOpen);

    // A listed room that its master hides leaves the list.
    ASSERT_TRUE(closed->SetRoomVisible(false));
    ASSERT_TRUE(kit.PumpUntil([&] { return FindRoom(watcher->RoomList(), "Shut") == nullptr; }));
    EXPECT_TRUE(watcher.seen.listUpdates.back().back().removedFromList);
}

TEST(RoomLobby, ALongListArrivesInSeveralMessages) {
    RoomTestKit kit;
    // Two rooms more than one message can carry: the first message is full and the last two rooms
    // have to come in a later one.
    constexpr int kRooms = static_cast<int>(wire::kMaxRoomListRecords) + 2;
    for (int i = 0; i < kRooms; ++i) kit.InRoom("P" + std::to_string(i), "Room " + std::to_string(i));
    TestClient& watcher = kit.Connect("Watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(kit.PumpUntil([&] { return watcher->RoomList().size() == static_cast<size_t>(kRooms); }));
    // At least two and not exactly two, since only the size of the first message is fixed here.
    ASSERT_GE(watcher.seen.listUpdates.size(), 2u);
    EXPECT_EQ(watcher.seen.listUpdates[0].size(), wire::kMaxRoomListRecords);
    EXPECT_EQ(watcher->RoomList().front().name, "Room 0") << "in the order the rooms were made";
}

TEST(RoomJoin, CreateJoinAndEveryRefusal) {
    RoomTestKit kit;
    TestClient& ann = kit.Connect("Ann");
    ASSERT_TRUE(ann->CreateRoom("Duo", RoomOptions{true, true, 2}));
    ASSERT_TRUE(kit.PumpUntil([&] { return ann->InRoom(); }));
    EXPECT_TRUE(ann.seen.Has("created Duo"));
    EXPECT_TRUE(ann.seen.Has("joined Duo"));
    EXPECT_EQ(ann->CurrentRoom()->maxPlayers, 2);

    TestClient& bob = kit.Connect("Bob");
    ASSERT_TRUE(bob->JoinRoom("Duo"));
    ASSERT_TRUE(kit.PumpUntil([&] { return bob->InRoom() && ann.seen.Has("entered Bob"); }));
    EXPECT_FALSE(bob.seen.Has("created Duo"));

    // One request and the reason it must be refused with. The request takes the client as its
    // argument, so the table can be built before Cat connects.
    struct Case {
        std::function<bool(EnetRoomClient&)> request;
        JoinFailReason reason;
    };
    TestClient& shut = kit.Connect("Shutter");
    ASSERT_TRUE(shut->CreateRoom("Shut", RoomOptions{false, true, 4}));
    ASSERT_TRUE(kit.PumpUntil([&] { return shut->InRoom(); }));
    // Duo has two seats, taken by Ann and Bob, and Shut is closed to joins, so no row depends on
    // the one before it. JoinOrCreateRoom on a full room has to report RoomFull, since the name is
    // taken and there is nothing to create.
    const Case cases[] = {
        {[](EnetRoomClient& c) { return c.JoinRoom("Duo"); }, JoinFailReason::RoomFull},
        {[](EnetRoomClient& c) { return c.JoinOrCreateRoom("Duo", {}); }, JoinFailReason::RoomFull},
        {[](EnetRoomClient& c) { return c.CreateRoom("Duo", {}); }, JoinFailReason::RoomExists},
        {[](EnetRoomClient& c) { return c.JoinRoom("Nowhere"); }, JoinFailReason::RoomNotFound},
        {[](EnetRoomClient& c) { return c.JoinRoom("Shut"); }, JoinFailReason::RoomClosed},
        {[](EnetRoomClient& c) { return c.CreateRoom("", {}); }, JoinFailReason::InvalidName},
    };
    TestClient& cat = kit.Connect("Cat");
    for (const auto& c : cases) {
        // Failures pile up in the record over the rows. Waiting for one more than before makes
        // back() the answer to this request and not to an earlier one.
        const size_t before = cat.seen.failures.size();
        ASSERT_TRUE(c.request(*cat));
        ASSERT_TRUE(kit.PumpUntil([&] { return cat.seen.failures.size() > before; }));
        EXPECT_EQ(cat.seen.failures.back().reason, c.reason) << ToText(c.reason);
        EXPECT_FALSE(cat->InRoom());
    }
}

TEST(RoomJoin, TwoPlayersRacingForTheLastSeatGetOneJoinAndOneFull) {
    RoomTestKit kit;
    TestClient& b = kit.Connect("Bea");
    TestClient& c = kit.Connect("Cid");
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        // Each round has a name of its own, so it can't run into the room that the round before
        // has just emptied.
        const std::string name = "Last seat " + std::to_string(round);
        TestClient& host = kit.InRoom("Host" + std::to_string(round), name, 2);
        // Both requests leave before either answer comes back.
        ASSERT_TRUE(b->JoinRoom(name));
        ASSERT_TRUE(c->JoinRoom(name));
        // The loser of an earlier round still has that failure on record, so an answer in this
        // round shows only as a count above these.
        const size_t bFail = b.seen.failures.size();
        const size_t cFail = c.seen.failures.size();
        ASSERT_TRUE(kit.PumpUntil([&] {
            const bool bDone = b->InRoom() || b.seen.failures.size() > bFail;
            const bool cDone = c->InRoom() || c.seen.failures.size() > cFail;
            return bDone && cDone;
        }));
        // Both in would mean two players on one seat, and both out would mean a free seat refused
        // twice.
        EXPECT_NE(b->InRoom(), c->InRoom()) << "exactly one of the two is in";
        const TestClient& loser = b->InRoom() ? c : b;
        ASSERT_FALSE(loser.seen.failures.empty());
        EXPECT_EQ(loser.seen.failures.back().reason, JoinFailReason::RoomFull);
        TestClient& winner = b->InRoom() ? b : c;
        ASSERT_TRUE(kit.PumpUntil([&] { return host->CurrentRoom()->playerCount == 2; }));
        ASSERT_TRUE(winner->LeaveRoom());
        ASSERT_TRUE(host->LeaveRoom());
        // Both must be out before the next round. A winner still in its old room would count as
        // done there before its new request was answered.
        ASSERT_TRUE(kit.PumpUntil([&] { return !winner->InRoom() && !host->InRoom(); }));
    }
}

TEST(RoomJoin, ActorNumbersCountUpAndAreNeverReused) {
    RoomTestKit kit;
    TestClient& a = kit.InRoom("A", "Numbers");
    TestClient& b = kit.InRoom("B", "Numbers");
    TestClient& c = kit.InRoom("C", "Numbers");
    EXPECT_EQ(a->LocalActorNumber(), 1);
    EXPECT_EQ(b->LocalActorNumber(), 2);
    EXPECT_EQ(c->LocalActorNumber(), 3);
    ASSERT_TRUE(b->LeaveRoom());
    ASSERT_TRUE(kit.PumpUntil([&] { return a.seen.Has("left B"); }));
    // The gap that B left isn't filled. Numbers 1, 2 and 3 have been handed out, so the next
    // player gets 4 although only two are in the room.
    TestClient& d = kit.InRoom("D", "Numbers");
    EXPECT_EQ(d->LocalActorNumber(), 4);
    ASSERT_TRUE(kit.PumpUntil([&] { return a->Players().size() == 3u; }));
    std::vector<std::string> names;
    // Number and nickname are put together, so one comparison checks who is left, under which
    // number, and that Players runs in rising order of actor number.
    for (const auto& p : a->Players()) names.push_back(std::to_string(p.actorNumber) + p.nickname);
    EXPECT_EQ(names, (std::vector<std::string>{"1A", "3C", "4D"}));
}

TEST(RoomJoin, MasterSwitchesToTheLowestActorWhenTheMasterLeaves) {
    RoomTestKit kit;
    TestClient& a = kit.InRoom("A", "Masters");
    TestClient& b = kit.InRoom("B", "Masters");
    TestClient& c = kit.InRoom("C", "Masters");
    // A and B must both know the full membership before the master goes, or the checks on the
    // first master could run on a half-filled list.
    ASSERT_TRUE(kit.PumpUntil([&] { return a->Players().size() == 3u && b->Players().size() == 3u; }));
    EXPECT_TRUE(a->IsMasterClient());
    EXPECT_FALSE(b->IsMasterClient());
    EXPECT_EQ(c->MasterActorNumber(), 1);

    // The first master drops its connection and the second one below leaves with LeaveRoom, so
    // both ways out have to hand the role on. After actor 1 the lowest number left is 2, which is
    // B.
    a->Disconnect();
    ASSERT_TRUE(kit.PumpUntil([&] { return b.seen.Has("master B") && c.seen.Has("master B"); }));
    EXPECT_TRUE(b->IsMasterClient());
    EXPECT_EQ(c->MasterActorNumber(), 2);
    EXPECT_TRUE(c->FindPlayer(2)->isMasterClient);
    // The leave is told before the switch.
    const auto& lines = c.seen.lines;
    // If "left A" were missing, find would return end() and the comparison would fail, so this
    // also checks that the leave was told at all.
    EXPECT_LT(std::find(lines.begin(), lines.end(), "left A"), std::find(lines.begin(), lines.end(), "master B"));

    ASSERT_TRUE(b->LeaveRoom());
    ASSERT_TRUE(kit.PumpUntil([&] { return c.seen.Has("master C"); }));
    EXPECT_TRUE(c->IsMasterClient());
    EXPECT_EQ(c->Players().size(), 1u);
}

}  // namespace
}  // namespace smk
