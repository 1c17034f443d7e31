// The lobby: how the room list follows the server's updates, how rooms are named, created and
// joined, and that a failed request or a lost connection ends on a notice, never on black.
#include <gtest/gtest.h>

#include "FakeRoomClient.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/resources/Template.h"
#include "engine/store/MemorySavedStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/RoomListEntry.h"
#include "multiplayer/RoomNames.h"

namespace smk {
namespace {

// Runs a LobbyManager in an Engine stepped by hand against a fake room client, so a server reply
// comes exactly when a test invokes its event. Most tests go through IntoLobby, send room records
// with Update, then read the rows or tap one. Joining and creating wait for a fade to black, so
// tests step past 1.25 s before they look at the requests the fake recorded. The row list and the
// list of full names are kept in the same order.
constexpr double kFrame = 1.0 / 60.0;

// The name is the full one the service uses, badge part included. By default the room is open and
// visible, so with at least one player it earns a row.
RoomInfo Room(const std::string& name, int players, int max, bool open = true, bool visible = true) {
    RoomInfo r;
    r.name = name;
    r.playerCount = players;
    r.maxPlayers = max;
    r.isOpen = open;
    r.isVisible = visible;
    return r;
}

// The flag marks the record as a removal; the name is what finds the row to drop.
RoomInfo Removed(const std::string& name) {
    RoomInfo r = Room(name, 0, 8);
    r.removedFromList = true;
    return r;
}

class LobbyTest : public ::testing::Test {
protected:
    // The saved name, the store and the client are in place before the lobby is created, because
    // it takes the nickname and the default "Alice's Room" from the saved name.
    LobbyTest() : engine({3, false}) {
        store->SetString(SavedStateKeys::kPlayerName, "Alice");
        engine.services().Set<ISavedStore>(store);
        engine.services().Set<IRoomClient>(rooms);
        Engine::BuildScope scope(engine);
        GameObject* root = engine.CreateObject("LobbyManager");
        lobby = root->AddComponent<LobbyManager>();
        lobby->gameplaySceneName = "OnlineMap";
        // Six, unlike the 8 used in most room records, so the creation test can tell that the
        // limit came from this field.
        lobby->roomMaxPlayers = 6;
        GameObject* content = engine.CreateObject("RoomsContent");
        lobby->roomsContent = content;
        lobby->noRoomsYet = engine.CreateObject("NoRoomsYet");
        lobby->browseRoomsPanel = engine.CreateObject("BrowseRoomsPanel");
        // The index that OpenPanel takes and openPanel returns counts these panels; 0 is the one
        // open after joining the lobby, and going back returns to it.
        for (int i = 0; i < 3; ++i) lobby->browseRoomsPanels.emplace_back(engine.CreateObject("Panel" + std::to_string(i)));
        lobby->nickPanel = engine.CreateObject("NickPanel");
        lobby->noticePanel = engine.CreateObject("NoticePanel");
        lobby->noticeText = engine.CreateObject("NoticeText")->AddComponent<Text>();
        lobby->roomNamePlaceHolder = engine.CreateObject("Hint")->AddComponent<Text>();
        lobby->Fade = engine.CreateObject("Fade")->AddComponent<Image>();
        // Stands in for the row prefab. The template wires the entry's labels and badge, so the
        // lobby can fill them as soon as the row is made.
        lobby->roomTemplate = std::make_shared<Template>("Row", [](Engine& e, GameObject* parent) {
            GameObject* row = e.CreateObject("Row", parent);
            auto* entry = row->AddComponent<RoomListEntry>();
            entry->roomName = e.CreateObject("RoomName", row)->AddComponent<Text>();
            entry->maxPlayers = e.CreateObject("MaxPlayers", row)->AddComponent<Text>();
            entry->badgeIcon = e.CreateObject("Badge", row);
            entry->joinHint = e.CreateObject("JoinHint", row)->AddComponent<Text>();
            return row;
        });
    }
    // Fades in and connects; the server says connected and the lobby is joined.
    void IntoLobby() {
        // One frame is too short for the fade-in and 1.2 s is enough; the connection is asked for
        // after it ends.
        engine.StepSeconds(1.2, kFrame);
        // Set before the events, so that a listener which asks the client during them finds it
        // connected.
        rooms->connected_ = true;
        rooms->connected.Invoke();
        rooms->joinedLobby.Invoke();
        engine.Step(1, kFrame);
    }
    void Update(std::vector<RoomInfo> records) { rooms->roomListUpdated.Invoke(records); }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // An entry is a handle that turns false once its row is destroyed. Such an entry is
        // reported as "<gone>", so a stale row fails a comparison instead of being read.
        for (auto& e : lobby->UIRoomButtons) out.push_back(e ? e->roomName->text : "<gone>");
        return out;
    }
    // The index is checked by at(), but a destroyed row is not; use it for rows known to be alive.
    RoomListEntry& Entry(size_t i) { return *lobby->UIRoomButtons.at(i).Get(); }

    Engine engine;
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    std::shared_ptr<test::FakeRoomClient> rooms = std::make_shared<test::FakeRoomClient>();
    LobbyManager* lobby = nullptr;
};

TEST(RoomNames, ShownNameAndBadgeFollowTheSlashes) {
    struct Case {
        const char* full;
        const char* shown;
        const char* badge;
    };
    // The text before the first slash is shown, the text between the first and second is the
    // badge, and the rest is dropped: "A/B/C" gives "A" and "B". A missing or empty part gives
    // empty text.
    for (const Case& c : {Case{"Alice's Room/Elite", "Alice's Room", "Elite"}, Case{"Plain", "Plain", ""},
                          Case{"A/B/C", "A", "B"}, Case{"/Elite", "", "Elite"}, Case{"Trail/", "Trail", ""}}) {
        EXPECT_EQ(RoomNames::ShownName(c.full), c.shown) << c.full;
        EXPECT_EQ(RoomNames::BadgeText(c.full), c.badge) << c.full;
    }
    EXPECT_EQ(RoomNames::ServiceName("Bob's Room"), "Bob's Room/Elite");
}

TEST_F(LobbyTest, FadesInThenConnectsUnderTheSavedNameWithTheDefaultRoomName) {
    // One frame is enough for the default name, which must be there before any connection.
    engine.Step(1, kFrame);
    EXPECT_EQ(lobby->roomName, "Alice's Room");
    EXPECT_EQ(lobby->roomNamePlaceHolder->text, "Alice's Room");
    EXPECT_EQ(rooms->connects, 0);  // still fading in
    engine.StepSeconds(1.2, kFrame);
    EXPECT_EQ(rooms->connects, 1);
    EXPECT_EQ(rooms->Nickname(), "Alice");
    EXPECT_FALSE(lobby->Fade->gameObject().activeSelf());
    rooms->connected_ = true;
    rooms->connected.Invoke();
    rooms->joinedLobby.Invoke();
    EXPECT_TRUE(lobby->browseRoomsPanel->activeSelf());
    EXPECT_EQ(lobby->openPanel(), 0);
}

TEST_F(LobbyTest, ListUpdatesAddReplaceAndRemoveRows) {
    IntoLobby();
    Update({Room("Alice's Room/Elite", 1, 8), Room("Bob/Elite", 3, 8), Room("Cleo", 2, 4)});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Alice's Room", "Bob", "Cleo"}));
    // A known room again: its row is made anew at the end, with the new count.
    Update({Room("Alice's Room/Elite", 2, 8)});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob", "Cleo", "Alice's Room"}));
    EXPECT_EQ(Entry(2).maxPlayers->text, "2/8");
    EXPECT_EQ(lobby->UIRoomNames, (std::vector<std::string>{"Bob/Elite", "Cleo", "Alice's Room/Elite"}));
    // Removing a room no row shows changes nothing; removing a shown one drops its row and name.
    Update({Removed("Nobody's")});
    EXPECT_EQ(Shown().size(), 3u);
    Update({Removed("Cleo")});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob", "Alice's Room"}));
    EXPECT_EQ(lobby->UIRoomNames, (std::vector<std::string>{"Bob/Elite", "Alice's Room/Elite"}));
    // Closed, hidden and empty rooms add nothing.
    Update({Room("Shut", 2, 8, false), Room("Hidden", 2, 8, true, false), Room("Empty", 0, 8)});
    EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(LobbyTest, TheCountersSayHowManyRoomsAndPlayersTheListHolds) {
    // No localization in this scene, so each counter is its number after an empty caption.
    lobby->totalOnlinePlayers = engine.CreateObject("Players")->AddComponent<Text>();
    lobby->totalRooms = engine.CreateObject("Rooms")->AddComponent<Text>();
    IntoLobby();
    // The closed room counts in neither number: 1 + 3 = 4 players in 2 rooms, not 9 in 3.
    Update({Room("Alice's Room/Elite", 1, 8), Room("Bob/Elite", 3, 8), Room("Shut", 5, 8, false)});
    EXPECT_EQ(lobby->totalOnlinePlayers->text, " 4");
    EXPECT_EQ(lobby->totalRooms->text, " 2");
    // A room filling up and another going: the counters follow the list, not a guess.
    Update({Room("Alice's Room/Elite", 2, 8), Removed("Bob/Elite")});
    EXPECT_EQ(lobby->totalOnlinePlayers->text, " 2");
    EXPECT_EQ(lobby->totalRooms->text, " 1");
    Update({Room("Dan", 1200, 2000)});
    EXPECT_EQ(lobby->totalOnlinePlayers->text, " 1,202") << "written with thousands separators";
}

TEST_F(LobbyTest, AnEmptyUpdateShowsTheNoticeAndKeepsTheRows) {
    IntoLobby();
    Update({Room("Bob/Elite", 1, 8)});
    EXPECT_FALSE(lobby->noRoomsYet->activeSelf());
    // An empty update removes nothing by name, so Bob's row stays while the notice comes on.
    Update({});
    EXPECT_TRUE(lobby->noRoomsYet->activeSelf());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob"}));
}

TEST_F(LobbyTest, NamesWithAndWithoutSlashesAndTheEliteBadge) {
    IntoLobby();
    Update({Room("Plain", 1, 8), Room("A/B/C", 1, 8), Room("Dana/Elite", 1, 8)});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Plain", "A", "Dana"}));
    EXPECT_FALSE(Entry(0).badgeIcon->activeSelf());
    // The second part here is "B"; having a badge text is not enough, it has to be "Elite".
    EXPECT_FALSE(Entry(1).badgeIcon->activeSelf());
    EXPECT_TRUE(Entry(2).badgeIcon->activeSelf());
    // The row keeps the full name beside the shown one, because a join must ask the service for
    // the room by its full name.
    EXPECT_EQ(Entry(1).roomNameComplete, "A/B/C");
}

TEST_F(LobbyTest, AFullRoomIsMarkedAndItsRowOnlyPlaysTheFullSound) {
    IntoLobby();
    Update({Room("Eight/Elite", 8, 8), Room("Seven/Elite", 7, 8)});
    EXPECT_EQ(Entry(0).roomName->text, "Eight [FULL]");
    EXPECT_EQ(Entry(0).maxPlayers->text, "8/8");
    EXPECT_TRUE(Entry(0).isFull);
    EXPECT_FALSE(Entry(1).isFull);
    EXPECT_EQ(Entry(0).joinHint->text, "FULL");
    EXPECT_EQ(Entry(1).joinHint->text, "JOIN");
    Entry(0).JoinRoom();
    // Longer than the fade to black, so a join wrongly begun by the full room's tap would have
    // reached the fake by now.
    engine.StepSeconds(2, kFrame);
    EXPECT_EQ(lobby->lastSound(), LobbyManager::kRoomIsFullSound);
    EXPECT_TRUE(rooms->joins.empty());
    Entry(1).JoinRoom();
    EXPECT_EQ(lobby->lastSound(), LobbyManager::kJoinSound);
    engine.StepSeconds(1.4, kFrame);  // the fade to black takes 1.25 s
    EXPECT_EQ(rooms->joins, (std::vector<std::string>{"Seven/Elite"}));
}

TEST_F(LobbyTest, CreatingWithAnEmptyNameUsesThePlayersRoom) {
    IntoLobby();
    // An empty name falls back to the default one, and the service name then gets "/Elite" added.
    lobby->SetRoomName("");
    lobby->CreateRoom();
    engine.StepSeconds(1.0, kFrame);
    EXPECT_TRUE(rooms->joinOrCreate.empty());  // still fading out
    // Together with the second before it this makes 1.4 s, just past the 1.25 s fade.
    engine.StepSeconds(0.4, kFrame);
    // Asserted, since the lines below index the options recorded with this request.
    ASSERT_EQ(rooms->joinOrCreate, (std::vector<std::string>{"Alice's Room/Elite"}));
    EXPECT_TRUE(rooms->joinOrCreateOptions[0].isVisible);
    EXPECT_TRUE(rooms->joinOrCreateOptions[0].isOpen);
    EXPECT_EQ(rooms->joinOrCreateOptions[0].maxPlayers, 6);
}

TEST_F(LobbyTest, ACustomRoomKeepsItsNameAndVisibility) {
    IntoLobby();
    lobby->SetRoomName("Night Drift");
    // Private here means not visible in the list; the room is still created under its own name
    // with "/Elite".
    lobby->SetIsPublicRoom(false);
    lobby->CreateCustomRoom();
    engine.StepSeconds(1.4, kFrame);
    ASSERT_EQ(rooms->joinOrCreate, (std::vector<std::string>{"Night Drift/Elite"}));
    EXPECT_FALSE(rooms->joinOrCreateOptions[0].isVisible);
}

TEST_F(LobbyTest, EnteringTheRoomLoadsTheMapAndEndsTheLobby) {
    IntoLobby();
    Update({Room("Bob/Elite", 1, 8)});
    // Creation alone already asks for the map and empties the rows; the join that follows ends the
    // lobby.
    rooms->createdRoom.Invoke(Room("Alice's Room/Elite", 1, 8));
    EXPECT_EQ(rooms->scenesAsked, (std::vector<std::string>{"OnlineMap"}));
    EXPECT_TRUE(lobby->UIRoomButtons.empty());
    rooms->joinedRoom.Invoke(Room("Alice's Room/Elite", 1, 8));
    engine.Step(1, kFrame);
    // The instance is static and would outlive this engine, so it must be cleared when the lobby
    // goes.
    EXPECT_EQ(LobbyManager::Instance, nullptr);
}

TEST_F(LobbyTest, AFailedJoinFadesBackToTheListWithTheReason) {
    IntoLobby();
    // One place is free in the list, so the row lets the tap through and the refusal comes from
    // the server, as when somebody else takes the last place first.
    Update({Room("Bob/Elite", 7, 8)});
    Entry(0).JoinRoom();
    engine.StepSeconds(1.4, kFrame);
    // The screen is fully black while the join waits; without the fade back a failure would leave
    // the player there.
    EXPECT_FLOAT_EQ(lobby->Fade->color.a, 1.f);
    rooms->joinFailed.Invoke(JoinFailure{RoomOperation::Join, JoinFailReason::RoomFull, "Bob/Elite"});
    engine.StepSeconds(1.1, kFrame);
    EXPECT_FALSE(lobby->Fade->gameObject().activeSelf());
    EXPECT_TRUE(lobby->browseRoomsPanel->activeSelf());
    EXPECT_TRUE(lobby->noticePanel->activeSelf());
    EXPECT_NE(lobby->noticeText->text.find("full"), std::string::npos) << lobby->noticeText->text;
    // The player can try another room at once.
    lobby->RetryAfterNotice();
    EXPECT_FALSE(lobby->noticePanel->activeSelf());
    lobby->CreateRoom();
    engine.StepSeconds(1.4, kFrame);
    // The first attempt was a plain join and is recorded elsewhere, so the one entry here is the
    // new room.
    EXPECT_EQ(rooms->joinOrCreate.size(), 1u);
}

TEST_F(LobbyTest, AServerThatCannotBeReachedIsSaidAndTheMenuIsOneTapAway) {
    // IntoLobby is not used: the first connection has been asked for but never succeeds.
    engine.StepSeconds(1.2, kFrame);
    rooms->disconnected.Invoke(DisconnectCause::ConnectFailed);
    engine.Step(2, kFrame);
    EXPECT_TRUE(lobby->noticePanel->activeSelf());
    EXPECT_NE(lobby->notice().find("cannot be reached"), std::string::npos);
    EXPECT_FALSE(lobby->nickPanel->activeSelf());  // the notice, not the connecting panel
    lobby->RetryAfterNotice();
    // One attempt after the fade-in and one from the retry.
    EXPECT_EQ(rooms->connects, 2);
}

TEST_F(LobbyTest, ReturnToMenuGoesBackAPanelFirstThenDisconnects) {
    IntoLobby();
    lobby->OpenPanel(1);
    // With panel 1 open the first call goes back to panel 0 and stays connected; the second, made
    // from panel 0, disconnects after the fade.
    lobby->ReturnToMenu();
    EXPECT_EQ(lobby->openPanel(), 0);
    EXPECT_EQ(rooms->disconnects, 0);
    lobby->ReturnToMenu();
    engine.StepSeconds(1.4, kFrame);
    EXPECT_EQ(rooms->disconnects, 1);
}

}  // namespace
}  // namespace smk
