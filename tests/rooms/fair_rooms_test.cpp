// Room rules a hostile or careless member could bend: the share of the buffered-call store, the
// master's kick and ban, names that read like other names, empty nicknames, actor numbers of a
// room that lives long, and connection slots held by one address.
#include <gtest/gtest.h>

#include "RawPeers.h"
#include "RoomTestKit.h"
#include "rooms/protocol/NameText.h"

namespace smk {
namespace {

using namespace std::chrono_literals;
using testing::RawPeers;
using testing::RoomTestKit;
using testing::TestClient;

// No test here builds an object for this view; it only gives the calls an id to be addressed to.
constexpr int kSceneView = 5;

// Keeps the order of arrival and any repeats, so front() is the sender's oldest call received and
// size() counts calls, not distinct methods.
std::vector<std::string> MethodsOf(const testing::Recorder& r, int sender) {
    std::vector<std::string> out;
    for (const auto& rpc : r.rpcs)
        if (rpc.senderActor == sender) out.push_back(rpc.method);
    return out;
}

// With 64 places and two members, each member's share is 32. The hog sends 100 buffered calls and
// the player 61, so both go past their share, and what a late joiner receives shows what was kept.
TEST(RoomFairness, OneMemberFillingTheStoreLeavesTheOthersCallsForLateJoiners) {
    RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig();
    config.maxBufferedPerRoom = 64;
    RoomTestKit kit(config);
    TestClient& hog = kit.InRoom("Hog", "Fair");
    TestClient& player = kit.InRoom("Player", "Fair");
    ASSERT_TRUE(kit.PumpUntil([&] { return hog->Players().size() == 2u; }));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(hog->SendRpc(kSceneView, "Fill", RpcTarget::AllBuffered, {int32_t{i}}));
    // All 100 calls reach the player live although only part of them can be stored: the store
    // limits what late joiners get, not what present members hear. Waiting here also puts the
    // hog's calls in the store first.
    ASSERT_TRUE(kit.PumpUntil([&] { return player.seen.rpcs.size() == 100u; }));
    // The call the game relies on, then ordinary emoji use past the player's own share.
    ASSERT_TRUE(player->SendRpc(kSceneView, "RPC_AssignPlayerName", RpcTarget::OthersBuffered,
                                {int32_t{2001}, std::string("Player")}));
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(player->SendRpc(kSceneView, "RPC_InstantiateEmoji", RpcTarget::AllBuffered, {std::string("Smile")}));
    // The player hears the hog's 100 calls and its own 60 emoji. The name call went to Others only
    // and does not come back, so the total is 160 and not 161.
    ASSERT_TRUE(kit.PumpUntil([&] { return player.seen.rpcs.size() == 160u; }));

    TestClient& late = kit.InRoom("Late", "Fair");
    // Sent unbuffered once Late is in the room, so it arrives behind the stored calls, and seeing
    // it means they have all been delivered. It comes from actor 1, which is why the hog's count
    // is 32 + 1.
    ASSERT_TRUE(hog->SendRpc(kSceneView, "Marker", RpcTarget::Others, {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return late.seen.Has("rpc 1 Marker"); }));
    const auto fromPlayer = MethodsOf(late.seen, 2);
    const auto fromHog = MethodsOf(late.seen, 1);
    ASSERT_FALSE(fromPlayer.empty());
    EXPECT_EQ(fromPlayer.front(), "RPC_AssignPlayerName") << "a newer emoji never pushes out the name";
    EXPECT_EQ(fromPlayer.size(), 32u) << "the player keeps its half of the store";
    EXPECT_EQ(fromHog.size(), 33u) << "the hog keeps its half (and the marker)";
}

// Actor numbers follow the order of entry: master 1, target 2, other 3. The kick goes by number
// because a nickname would fit two players here.
TEST(RoomKick, TheMasterRemovesAMemberByActorAndABanKeepsItOut) {
    RoomTestKit kit;
    TestClient& master = kit.InRoom("Same", "Kick");
    TestClient& target = kit.InRoom("Same", "Kick");  // two players may carry one nickname
    TestClient& other = kit.InRoom("Other", "Kick");
    ASSERT_TRUE(kit.PumpUntil([&] { return master->Players().size() == 3u; }));
    bool kickedBanned = true;
    int kicks = 0;
    // `kickedBanned` starts as true so that the false expected after the first kick can only have
    // come from the event.
    target->kickedFromRoom.Subscribe([&](bool banned) { kickedBanned = banned, ++kicks; });

    // Nobody but the master may kick: the client will not send it, and the server refuses it.
    EXPECT_FALSE(other->KickPlayer(2));
    // The raw message goes round the client's own check, so this time it is the server that has to
    // refuse. Its log line is the sign that the message was dealt with, and only then does it mean
    // something that the target is still in the room.
    ASSERT_TRUE(other->SendRawForTesting(*wire::EncodeClient(wire::KickPlayer{2, false})));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("a kick from a player who is not the master"); }));
    EXPECT_TRUE(target->InRoom());

    ASSERT_TRUE(master->KickPlayer(2));
    ASSERT_TRUE(kit.PumpUntil([&] { return !target->InRoom() && other.seen.Has("left Same"); }));
    EXPECT_EQ(kicks, 1);
    EXPECT_FALSE(kickedBanned);
    EXPECT_TRUE(target.seen.Has("left-room"));
    EXPECT_TRUE(master->InRoom()) << "the master, of the same nickname, stays";
    EXPECT_TRUE(target->IsConnected()) << "a kick takes the player out of the room, not off the server";

    // A kicked player may come back; a banned one may not.
    ASSERT_TRUE(kit.PumpUntil([&] { return target->JoinRoom("Kick"); }));
    // The join is asked for inside the pumped condition above, so it is tried again until the
    // client accepts it, and this line then waits for the server's answer.
    ASSERT_TRUE(kit.PumpUntil([&] { return target->InRoom(); }));
    // The number is read again because coming back need not give the old one, and the master has
    // to know the returned member before it can kick it.
    const int actor = target->LocalActorNumber();
    ASSERT_TRUE(kit.PumpUntil([&] { return master->FindPlayer(actor).has_value(); }));
    ASSERT_TRUE(master->KickPlayer(actor, true));
    ASSERT_TRUE(kit.PumpUntil([&] { return !target->InRoom(); }));
    EXPECT_TRUE(kickedBanned);
    ASSERT_TRUE(kit.PumpUntil([&] { return target->JoinRoom("Kick"); }));
    // The earlier return to the room succeeded, so the list of failures is still empty and its
    // first entry must be the refused join.
    ASSERT_TRUE(kit.PumpUntil([&] { return !target.seen.failures.empty(); }));
    EXPECT_EQ(target.seen.failures.back().reason, JoinFailReason::Banned);
}

TEST(RoomNames, BidirectionalControlsCannotMakeOneNameReadLikeAnother) {
    RoomTestKit kit;
    TestClient& a = kit.Connect("Ann");
    // The literal is split because the e of etilE would be read as part of the hex escape. Drawn
    // from right to left, "etilE/" looks like "/Elite", so the whole would read as "Room /Elite".
    const std::string spoof = "Room \xE2\x80\xAE" "etilE/";  // U+202E turns what follows around
    ASSERT_TRUE(a->CreateRoom(spoof, {}));
    // A room name with such a control is refused outright, while the nicknames below are cleaned
    // and kept.
    ASSERT_TRUE(kit.PumpUntil([&] { return !a.seen.failures.empty(); }));
    EXPECT_EQ(a.seen.failures.back().reason, JoinFailReason::InvalidName);

    struct Case {
        std::string text;
        std::string clean;
    };
    // Cleaning removes the control and leaves the other characters in their stored order, so Ann,
    // U+202E, naB becomes AnnnaB. The last row guards against removing harmless text: an em dash
    // also starts with the bytes E2 80.
    const std::vector<Case> cases{
        {"Ann\xE2\x80\xAE" "naB", "AnnnaB"},  // U+202E
        {"\xE2\x81\xA6" "Bob\xE2\x81\xA9", "Bob"},  // U+2066 .. U+2069
        {"Cid\xE2\x80\x8F", "Cid"},  // U+200F
        {"\xD8\x9C" "Dee", "Dee"},  // U+061C
        {"Ève \xE2\x80\x94 ok", "Ève \xE2\x80\x94 ok"},  // an em dash is no control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wire::CleanName(c.text, wire::kMaxNicknameBytes), c.clean) << c.text;
        // A row whose text and clean form differ is expected to hold a bidirectional control. A
        // row that changed for another reason, such as its length, would break this check.
        EXPECT_EQ(wire::HasBidiControl(c.text), c.text != c.clean) << c.text;
    }
    // A nickname that slips one in (a client of another make) reaches the others without it.
    TestClient& host = kit.InRoom("Host", "Names");
    TestClient& guest = kit.InRoom("Guest", "Names");
    ASSERT_TRUE(guest->SendRawForTesting(*wire::EncodeClient(wire::SetNickname{"Host\xE2\x80\xAE"})));
    // The guest now carries the host's nickname, so it is looked up by actor number. The first
    // half of the condition keeps an absent player from being dereferenced.
    ASSERT_TRUE(kit.PumpUntil([&] { return host->FindPlayer(2) && host->FindPlayer(2)->nickname == "Host"; }));
}

TEST(RoomNames, AnEmptyNicknameIsNeverWhatOthersSee) {
    RoomTestKit kit;
    TestClient& host = kit.InRoom("Host", "Empty");
    TestClient& blank = kit.InRoom("", "Empty");
    ASSERT_TRUE(kit.PumpUntil([&] { return host->Players().size() == 2u; }));
    const std::string given = host->FindPlayer(2)->nickname;
    EXPECT_FALSE(given.empty());
    // rfind with position 0 can only match at the very start, so this tests for the prefix "Player
    // ".
    EXPECT_EQ(given.rfind("Player ", 0), 0u) << given;
    // Renaming to nothing is refused by the client, and by the server from a client of another make.
    blank->SetNickname("\x01\x02");
    // The two control characters clean to nothing, so the client keeps the name it had. That is
    // still the empty one: the name given to the others does not replace its own.
    EXPECT_EQ(blank->Nickname(), "");
    ASSERT_TRUE(blank->SendRawForTesting(*wire::EncodeClient(wire::SetNickname{""})));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("an empty nickname"); }));
    EXPECT_EQ(host->FindPlayer(2)->nickname, given);
}

// The host holds 1, so join i gets number i + 2 until the highest is reached. With a limit of 8,
// join 6 would get 8 and join 7 would start again at 2, since 1 is still taken. The loop goes on
// for six more joins after that turn.
TEST(RoomActors, ALongLivedRoomReusesFreeActorNumbersInsteadOfRunningOut) {
    RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig();
    config.maxActorNumber = wire::kMaxPlayersPerRoom;  // the lowest a room may use
    // The guest enters again and again in quick succession, so the allowance for entries is raised
    // far enough not to end the loop early.
    config.roomEntryBurst = 1000;
    RoomTestKit kit(config);
    TestClient& host = kit.InRoom("Host", "Old room");
    TestClient& guest = kit.Connect("Guest");
    std::vector<int> actors;
    for (int i = 0; i < wire::kMaxPlayersPerRoom + 6; ++i) {
        ASSERT_TRUE(guest->JoinRoom("Old room"));
        // The wait also ends on a failure, so a refused join is reported at once. The message
        // below reads failures.back() only when the assertion fails, and by then the list has an
        // entry.
        ASSERT_TRUE(kit.PumpUntil([&] { return guest->InRoom() || !guest.seen.failures.empty(); })) << i;
        ASSERT_TRUE(guest->InRoom()) << "join " << i << " failed: " << ToText(guest.seen.failures.back().reason);
        actors.push_back(guest->LocalActorNumber());
        ASSERT_TRUE(guest->LeaveRoom());
        // The leave must be complete before the next round, or the join would be asked for from
        // inside the room.
        ASSERT_TRUE(kit.PumpUntil([&] { return !guest->InRoom(); }));
    }
    EXPECT_EQ(actors.front(), 2);
    EXPECT_EQ(actors[wire::kMaxPlayersPerRoom - 2], wire::kMaxPlayersPerRoom);
    EXPECT_EQ(actors[wire::kMaxPlayersPerRoom - 1], 2) << "past the highest number, the lowest free one";
    EXPECT_EQ(host->MasterActorNumber(), 1);
    EXPECT_TRUE(host->IsMasterClient());
}

TEST(RoomSlots, OneAddressCannotHoldEveryConnectionSlot) {
    RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig();
    config.maxConnectionsPerAddress = 4;
    RoomTestKit kit(config);
    // Seven connections from one address against a limit of 4 leave three to be closed.
    RawPeers crowd(kit.server().port(), 7);
    ASSERT_TRUE(crowd.ServiceUntil([&] { return crowd.ClosedCount() == 3; }));
    // The condition is never true, so this runs for the full 300 ms and gives a wrongful fourth
    // closing time to show.
    crowd.ServiceUntil([] { return false; }, 300ms);
    EXPECT_EQ(crowd.OpenCount(), 4u);
    for (size_t i = 0; i < crowd.size(); ++i) {
        // `closedWith` is empty for the connections still open, so the code is checked only on the
        // closed ones.
        if (crowd[i].closedWith) {
            EXPECT_EQ(*crowd[i].closedWith, static_cast<uint32_t>(wire::DisconnectCode::ServerFull));
        }
    }
    // The ServerFull code does not say which limit was reached; the log line shows it was the one
    // per address.
    EXPECT_TRUE(kit.server().LogContains("too many connections from its address"));
}

}  // namespace
}  // namespace smk
