// A player's own properties (its level, its car) kept by the real server on loopback: set by the
// player alone, handed to joiners and to the members of its room, bounded, and cheap for the room
// however often a player changes them.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "RoomTestKit.h"
#include "rooms/protocol/ClientCodec.h"

namespace smk {
namespace {

using namespace std::chrono_literals;
using testing::RoomTestKit;
using testing::TestClient;

// Follows property sets from the player who makes them to the other members of its room.
// SetLocalPlayerProperties checks a set and merges it into the player's own, the server keeps the
// result and passes changes on, and the others read them through FindPlayer or hear them on
// playerPropertiesChanged. Profile fills in a level, a car and a badge, and LevelOf reads the
// level back, so that a wait can be a plain comparison. Two of the tests look at the server's
// side: its own cap, reached with raw messages, and the number of messages that a loop of changes
// costs.
Properties Profile(int level, const std::string& car) {
    return {{player_keys::kLevel, int32_t{level}}, {player_keys::kCar, car}, {player_keys::kBadge, int32_t{2}}};
}

// Gives -1 for a missing player, a missing key or a value of another type, so a predicate can call
// it before anything has arrived. No test here sets a level of -1.
int32_t LevelOf(const std::optional<RoomPlayer>& p) {
    if (!p) return -1;
    auto it = p->properties.find(player_keys::kLevel);
    if (it == p->properties.end()) return -1;
    // get_if returns null when the value has another type, where std::get would throw.
    const auto* level = std::get_if<int32_t>(&it->second);
    return level ? *level : -1;
}

TEST(RoomPlayerProperties, AJoinerGetsTheMembersPropertiesAndTheMembersGetTheJoiners) {
    RoomTestKit kit;
    TestClient& ann = kit.Connect("Ann");
    // Ann sets hers before she enters a room, so the server has to keep them with the player and
    // bring them along.
    ASSERT_TRUE(ann->SetLocalPlayerProperties(Profile(12, "Sport")));
    ASSERT_TRUE(ann->JoinOrCreateRoom("Props", {}));
    ASSERT_TRUE(kit.PumpUntil([&] { return ann->InRoom(); }));

    // Set before connecting: they go to the server once the connection is up.
    auto bob = std::make_unique<EnetRoomClient>(kit.server().ConnectSettings("Bob"));
    ASSERT_TRUE(bob->SetLocalPlayerProperties(Profile(7, "Muscle")));
    ASSERT_TRUE(bob->ConnectUsingSettings());
    // Bob isn't one of the kit's clients, so the predicate has to pump him. Otherwise his side
    // would never take in the answer to its connect.
    ASSERT_TRUE(kit.PumpUntil([&] {
        bob->Pump();
        return bob->IsConnected();
    }));
    ASSERT_TRUE(bob->JoinRoom("Props"));
    ASSERT_TRUE(kit.PumpUntil([&] {
        bob->Pump();
        // Ann entered first and is actor 1, Bob is actor 2. Both directions must be through before
        // the checks below dereference the players.
        return LevelOf(bob->FindPlayer(1)) == 12 && LevelOf(ann->FindPlayer(2)) == 7;
    }));
    EXPECT_EQ(std::get<std::string>(bob->FindPlayer(1)->properties.at(player_keys::kCar)), "Sport");
    EXPECT_EQ(std::get<std::string>(ann->FindPlayer(2)->properties.at(player_keys::kCar)), "Muscle");
    EXPECT_EQ(LevelOf(bob->FindPlayer(2)), 7) << "the local player sees its own properties too";
    EXPECT_EQ(bob->FindPlayer(2)->nickname, "Bob");
}

TEST(RoomPlayerProperties, AChangeReachesTheOtherMembersAndMergesWithWhatWasThere) {
    RoomTestKit kit;
    TestClient& ann = kit.InRoom("Ann", "Change");
    TestClient& bob = kit.InRoom("Bob", "Change");
    std::vector<RoomPlayer> changes;
    bob->playerPropertiesChanged.Subscribe([&](const RoomPlayer& p) { changes.push_back(p); });
    ASSERT_TRUE(ann->SetLocalPlayerProperties(Profile(3, "Sport")));
    ASSERT_TRUE(kit.PumpUntil([&] { return LevelOf(bob->FindPlayer(1)) == 3; }));
    // Only the level is sent. Merged into level 3, the car and the badge it gives level 4 and
    // still three entries, where a set that replaced the old one would leave a single entry.
    ASSERT_TRUE(ann->SetLocalPlayerProperties({{player_keys::kLevel, int32_t{4}}}));
    ASSERT_TRUE(kit.PumpUntil([&] { return LevelOf(bob->FindPlayer(1)) == 4; }));
    const auto ann1 = bob->FindPlayer(1);
    ASSERT_TRUE(ann1);
    const auto& props = ann1->properties;
    EXPECT_EQ(props.size(), 3u) << "a change merges; the car and badge stay";
    EXPECT_EQ(std::get<std::string>(props.at(player_keys::kCar)), "Sport");
    ASSERT_FALSE(changes.empty());
    // Only the last event is checked, since the number of events depends on how the changes were
    // gathered on their way.
    EXPECT_EQ(changes.back().actorNumber, 1);
    EXPECT_EQ(LevelOf(changes.back()), 4);
}

TEST(RoomPlayerProperties, SetsOverTheirCapsAreRefusedAndChangeNothing) {
    RoomTestKit kit;
    TestClient& ann = kit.InRoom("Ann", "Caps");
    // Each row breaks one rule, by a single byte where there is a length cap, so a failure points
    // straight at the rule named in its text.
    const struct {
        const char* what;
        Properties props;
    } refused[] = {
        {"an empty key", {{"", true}}},
        {"a key over its cap", {{std::string(kMaxPropertyKeyBytes + 1, 'k'), true}}},
        {"a text over its cap", {{"car", std::string(kMaxPropertyTextBytes + 1, 'c')}}},
        {"a number that is not finite", {{"speed", std::numeric_limits<float>::infinity()}}},
    };
    for (const auto& c : refused) EXPECT_FALSE(ann->SetLocalPlayerProperties(c.props)) << c.what;
    EXPECT_TRUE(ann->LocalPlayerProperties().empty());

    Properties sixteen;
    // Each i gives a key of its own, k100, k101 and so on, which fills the player exactly to its
    // cap.
    for (size_t i = 0; i < kMaxPlayerProperties; ++i) sixteen["k" + std::to_string(100 + i)] = int32_t(i);
    EXPECT_TRUE(ann->SetLocalPlayerProperties(sixteen));
    // The cap counts the keys held after the merge. Setting k100 again leaves the count as it is,
    // while a new key would make it one too many.
    EXPECT_TRUE(ann->SetLocalPlayerProperties({{"k100", int32_t{-1}}})) << "changing a held key is fine";
    EXPECT_FALSE(ann->SetLocalPlayerProperties({{"one-more", true}}));
    EXPECT_EQ(ann->LocalPlayerProperties().size(), kMaxPlayerProperties);
}

TEST(RoomPlayerProperties, TheServerKeepsAPlayerToItsCapWhateverItsClientSends) {
    RoomTestKit kit;
    TestClient& watcher = kit.InRoom("Watcher", "Hostile");
    TestClient& hostile = kit.InRoom("Hostile", "Hostile");
    Properties first, second;
    // Either set of nine fits by itself, but the names differ, so together they would make 18 and
    // pass the cap. The server has to count what the player already holds, not just the size of
    // one message.
    for (int i = 0; i < 9; ++i) first["a" + std::to_string(i)] = int32_t{i};
    for (int i = 0; i < 9; ++i) second["b" + std::to_string(i)] = int32_t{i};
    ASSERT_TRUE(hostile->SendRawForTesting(*wire::EncodeClient(wire::SetPlayerProperties{first})));
    ASSERT_TRUE(hostile->SendRawForTesting(*wire::EncodeClient(wire::SetPlayerProperties{second})));
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.server().LogContains("more player properties than one may hold"); }));
    ASSERT_TRUE(kit.PumpUntil([&] { return watcher->FindPlayer(2)->properties.size() == 9; }));
    // The predicate never holds, so this simply pumps for 300 ms. That gives a second set passed
    // on by mistake the time to show up before the size is read again.
    kit.PumpUntil([] { return false; }, 300ms);
    // Still nine: the set past the cap is refused whole and not used to fill up the free places.
    EXPECT_EQ(watcher->FindPlayer(2)->properties.size(), 9u) << "the set past the cap never reaches anyone";
    EXPECT_TRUE(watcher->FindPlayer(2)->properties.contains("a0"));
    EXPECT_TRUE(hostile->IsConnected()) << "refused, not disconnected";
}

TEST(RoomPlayerProperties, APlayerChangingThemInALoopCostsTheRoomOneMessagePerFlush) {
    RoomTestKit kit;
    TestClient& watcher = kit.InRoom("Watcher", "Loop");
    TestClient& busy = kit.InRoom("Busy", "Loop");
    int heard = 0;
    watcher->playerPropertiesChanged.Subscribe([&](const RoomPlayer&) { ++heard; });
    constexpr int kChanges = 100;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kChanges; ++i) {
        ASSERT_TRUE(busy->SetLocalPlayerProperties({{player_keys::kLevel, int32_t{i}}}));
        // Pumping only after every tenth change lets several changes pile up between two pumps.
        if (i % 10 == 0) kit.PumpAll();
    }
    // Levels in between may be skipped when changes are gathered, but the last one, 100, has to
    // arrive.
    ASSERT_TRUE(kit.PumpUntil([&] { return LevelOf(watcher->FindPlayer(2)) == kChanges; }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One message per flush of 100 ms at most, and one more for a flush that straddles the start.
    const int bound = static_cast<int>(seconds / 0.1) + 2;
    // A run of 0.25 s, for example, allows 2 + 2 = 4 messages for the 100 changes.
    EXPECT_LE(heard, bound) << kChanges << " changes in " << seconds << " s";
    // The time bound grows with a slow run: after 10 s it would allow 102 messages. This check
    // still demands that some changes were gathered.
    EXPECT_LT(heard, kChanges);
}

}  // namespace
}  // namespace smk
