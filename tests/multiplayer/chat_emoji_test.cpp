// The chat: the 25-line history, unread counts and "9+", own lines never unread, the system's
// join and leave lines, what reaches the other players; peers' lines are never made one's own or
// the system's. The emoji: offline only the sound, a peer's name never reaches past the emoji.
#include <gtest/gtest.h>

#include "FakeRoomClient.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/ChatLine.h"
#include "multiplayer/ChatManager.h"
#include "multiplayer/ChatRules.h"
#include "multiplayer/EmojiManager.h"

namespace smk {
namespace {

// Drives the chat and the emoji in an Engine stepped by hand, with a fake room client registered
// as IRoomClient. Lines and emoji from peers enter through the NetworkView's Deliver under that
// view's id, while joins and leaves come as events of the fake, whose sent list shows what went
// out. Each fixture wires the component fields itself, and the tests that need started components
// step a frame before they act.
constexpr double kFrame = 1.0 / 60.0;

// Each row carries the template's name, which is how the tests tell an own line ("Mine") from a
// peer's ("Other"). The lambda keeps the bare pointer, so the name must outlive the template, as a
// string literal does.
std::shared_ptr<Template> LineTemplate(const char* name) {
    return std::make_shared<Template>(name, [name](Engine& e, GameObject* parent) {
        GameObject* row = e.CreateObject(name, parent);
        auto* l = row->AddComponent<ChatLine>();
        l->chatLineText = e.CreateObject("chatLineText", row)->AddComponent<Text>();
        l->senderText = e.CreateObject("senderText", row)->AddComponent<Text>();
        l->timeText = e.CreateObject("timeText", row)->AddComponent<Text>();
        // The red part tells the slot: 0.1 times the index, so slot 3 is 0.3 and the system's slot
        // is 1.0. The loop runs up to and including kSystemColor, because the system's colour has
        // to be in the table too.
        for (int i = 0; i <= ChatRules::kSystemColor; ++i) l->senderColors.push_back(Color(0.1f * static_cast<float>(i), 0, 0, 1));
        return row;
    });
}

class ChatTest : public ::testing::Test {
protected:
    ChatTest() : engine({9, false}) {
        rooms->inRoom = true;
        rooms->SetNickname("Alice");
        // The length of this list matters: with two players present the chat takes colour index 2
        // when it starts online.
        rooms->players = {{1, "Alice", true, true, {}}, {2, "Bob", false, false, {}}};
        engine.services().Set<IRoomClient>(rooms);
        Engine::BuildScope scope(engine);
        manager = engine.CreateObject("GameplaySceneManager")->AddComponent<GameplaySceneManager>();
        GameObject* root = engine.CreateObject("Chat");
        auto* view = root->AddComponent<NetworkView>();
        view->viewId = 11;
        chat = root->AddComponent<ChatManager>();
        chat->view = view;
        chat->chatLinesContainer = engine.CreateObject("Lines");
        chat->otherChatLine = LineTemplate("Other");
        chat->mineChatLiner = LineTemplate("Mine");
        chat->chatPanel = engine.CreateObject("Panel");
        chat->unreadMessageObj = engine.CreateObject("Unread");
        chat->unreadMessageText = engine.CreateObject("UnreadText")->AddComponent<Text>();
        // Adds the amounts up instead of keeping the last one, so a test can see that ten unread
        // lines raised the alert by ten in total.
        chat->IncreaseAllertAmount.Subscribe([this](int n) { alerts += n; });
        // With the panel closed a received line counts as unread, so the first ToggleChat in a
        // test is the one that opens it.
        chat->chatPanel->SetActive(false);
    }
    // An online drive: the scene manager's flag set as its start would set it from the saved state.
    void Online() {
        // Disabled before the frame below, so that the manager's own start does not replace the
        // flag with the saved state.
        manager->SetEnabled(false);
        manager->IsMultiplayerEnabled = true;
        // This frame must come after the flag is set, since the chat picks its colour index when
        // it starts online.
        engine.Step(1, kFrame);
    }
    ChatLine& Line(size_t i) { return *chat->chatLineObjects.at(i)->GetComponent<ChatLine>(); }
    // Plays in a line from Bob, player 2, with the parameters in the order SendChatLine sends
    // them: own-line flag, words, time, sender, colour. The id 11 matches the view's, and the
    // colour is cast because the receiver's parameter is an int32_t. The flag can be set to true
    // to imitate a peer that claims its line is the reader's own.
    void Receive(const std::string& words, int color, bool mine = false) {
        chat->view->Deliver(RoomRpc{11, ChatManager::kChatLineRpc,
                                    {RpcValue{mine}, RpcValue{words}, RpcValue{std::string("12:00")}, RpcValue{std::string("Bob")},
                                     RpcValue{static_cast<int32_t>(color)}},
                                    2});
    }

    Engine engine;
    std::shared_ptr<test::FakeRoomClient> rooms = std::make_shared<test::FakeRoomClient>();
    GameplaySceneManager* manager = nullptr;
    ChatManager* chat = nullptr;
    int alerts = 0;
};

TEST(ChatRules, UnreadTextTimeStampAndColourSlots) {
    EXPECT_EQ(ChatRules::UnreadText(9), "9");
    EXPECT_EQ(ChatRules::UnreadText(10), "9+");
    EXPECT_EQ(ChatRules::TimeStamp(9, 5), "09:05");
    EXPECT_EQ(ChatRules::TimeStamp(23, 59), "23:59");
    EXPECT_EQ(ChatRules::ColorSlot(10, 11), 10);
    EXPECT_EQ(ChatRules::ColorSlot(3, 11), 3);
    // The wrap runs over the ten player slots and leaves out the system's: 13 - 10 = 3, where
    // wrapping over the whole table of 11 would give 2.
    EXPECT_EQ(ChatRules::ColorSlot(13, 11), 3);  // past the table: the player colours again
    EXPECT_EQ(ChatRules::ColorSlot(-2, 11), 0);
}

TEST_F(ChatTest, TheTwentySixthLineRemovesTheFirst) {
    Online();
    for (int i = 0; i < 26; ++i) chat->ChatLine(false, "line " + std::to_string(i), "12:00", "Bob", 2);
    engine.Step(1, kFrame);
    ASSERT_EQ(chat->chatLineObjects.size(), 25u);
    EXPECT_EQ(Line(0).chatLineText->text, "line 1");
    EXPECT_EQ(Line(24).chatLineText->text, "line 25");
}

TEST_F(ChatTest, NineUnreadShowNineTenShowNinePlusAndOpeningReadsThemAll) {
    Online();
    for (int i = 0; i < 9; ++i) Receive("hi", 2);
    EXPECT_EQ(chat->unreadMessageText->text, "9");
    EXPECT_TRUE(chat->unreadMessageObj->activeSelf());
    Receive("hi", 2);
    EXPECT_EQ(chat->unreadMessageText->text, "9+");
    EXPECT_EQ(alerts, 10);
    // Opening the panel clears both the count and its mark; after that a line that arrives is
    // taken as read at once.
    chat->ToggleChat();
    EXPECT_EQ(chat->unreadMessageAmount, 0);
    EXPECT_EQ(chat->unreadMessageText->text, "0");
    EXPECT_FALSE(chat->unreadMessageObj->activeSelf());
    Receive("while open", 2);
    EXPECT_EQ(chat->unreadMessageAmount, 0);
}

TEST_F(ChatTest, AnOwnLineIsNeverUnreadAndGoesToTheOthersWithTheNickAndColour) {
    Online();
    EXPECT_EQ(chat->colorIndex, 2);  // two players in the room when the drive started
    chat->SetChatMessage("");
    chat->SendChatLine();
    EXPECT_TRUE(rooms->sent.empty());  // an empty line is not sent
    chat->SetChatMessage("hello");
    chat->SendChatLine();
    EXPECT_EQ(chat->unreadMessageAmount, 0);
    EXPECT_EQ(alerts, 0);
    ASSERT_EQ(chat->chatLineObjects.size(), 1u);
    EXPECT_EQ(chat->chatLineObjects[0]->name(), "Mine");
    EXPECT_EQ(Line(0).senderText->text, "");
    ASSERT_EQ(rooms->sent.size(), 1u);
    const auto& s = rooms->sent[0];
    EXPECT_EQ(s.method, "ChatLine");
    EXPECT_EQ(s.target, RpcTarget::Others);
    // The flag travels as false because for everyone who receives it the line is somebody else's.
    // Index 2, the time, is not checked here.
    EXPECT_EQ(std::get<bool>(s.params[0]), false);
    EXPECT_EQ(std::get<std::string>(s.params[1]), "hello");
    EXPECT_EQ(std::get<std::string>(s.params[3]), "Alice");
    EXPECT_EQ(std::get<int32_t>(s.params[4]), 2);
    // The text is cleared once sent, so a second send without typing is the empty case again and
    // sends nothing.
    EXPECT_EQ(chat->chatMessage, "");
}

TEST_F(ChatTest, AReceivedLineShowsTheSenderInItsColourNeverAsOwnOrSystem) {
    Online();
    Receive("hey", 3);
    EXPECT_EQ(Line(0).senderText->text, "Bob");
    EXPECT_EQ(Line(0).senderText->color, Color(0.3f, 0, 0, 1));
    // A peer claims both an own line (flag true) and the system's colour (slot 10). The row is
    // still built from the other players' template, the markup stays plain text, and the line
    // counts as unread like the first one.
    Receive("<b>I am you</b>", 10, true);
    EXPECT_EQ(chat->chatLineObjects[1]->name(), "Other");
    EXPECT_EQ(Line(1).chatLineText->text, "<b>I am you</b>");
    EXPECT_NE(Line(1).senderText->color, Color(1.0f, 0, 0, 1));  // not the system's colour
    EXPECT_EQ(chat->unreadMessageAmount, 2);
}

TEST_F(ChatTest, JoinAndLeaveAreSystemLinesThatCountAsUnread) {
    Online();
    // The name comes from the event itself, so Cleo need not be in the fake's player list.
    rooms->playerEntered.Invoke(RoomPlayer{3, "Cleo", false, false, {}});
    rooms->playerLeft.Invoke(RoomPlayer{3, "Cleo", false, false, {}});
    ASSERT_EQ(chat->chatLineObjects.size(), 2u);
    EXPECT_EQ(Line(0).chatLineText->text, "Cleo Join");
    EXPECT_EQ(Line(1).chatLineText->text, "Cleo Left");
    EXPECT_EQ(Line(0).senderText->text, "System");
    EXPECT_EQ(Line(0).senderText->color, Color(1.0f, 0, 0, 1));
    EXPECT_EQ(chat->unreadMessageAmount, 2);
}

// The fake says it is in a room, yet neither test sets the manager's multiplayer flag, so sending
// is tested in an offline drive. Receiving is tested by calling Deliver directly.
class EmojiTest : public ::testing::Test {
protected:
    EmojiTest() : engine({4, false}) {
        rooms->inRoom = true;
        engine.services().Set<IRoomClient>(rooms);
        Resources::Of(engine).RegisterTemplate("Emoji/Smile", [](Engine& e, GameObject* p) { return e.CreateObject("Smile", p); });
        // Registered outside the emoji folder on purpose: a name that climbed out of it would find
        // a real template and leave a "Car" object behind.
        Resources::Of(engine).RegisterTemplate("Cars/Kestrel", [](Engine& e, GameObject* p) { return e.CreateObject("Car", p); });
        Engine::BuildScope scope(engine);
        manager = engine.CreateObject("GameplaySceneManager")->AddComponent<GameplaySceneManager>();
        GameObject* root = engine.CreateObject("Emoji");
        auto* view = root->AddComponent<NetworkView>();
        view->viewId = 12;
        emoji = root->AddComponent<EmojiManager>();
        emoji->view = view;
        emoji->emojiButtonImage = engine.CreateObject("EmojiButton")->AddComponent<Image>();
        emoji->noInternetObj = engine.CreateObject("NoInternet");
    }
    Engine engine;
    std::shared_ptr<test::FakeRoomClient> rooms = std::make_shared<test::FakeRoomClient>();
    GameplaySceneManager* manager = nullptr;
    EmojiManager* emoji = nullptr;
};

TEST_F(EmojiTest, OfflineTheButtonIsDimAndOnlyPlaysTheSound) {
    engine.Step(1, kFrame);
    EXPECT_FLOAT_EQ(emoji->emojiButtonImage->color.a, EmojiManager::kOfflineAlpha);
    EXPECT_TRUE(emoji->noInternetObj->activeSelf());
    emoji->SwitchEmojiElements();
    EXPECT_EQ(emoji->lastSound(), EmojiManager::kOfflineSound);
    // Nothing may go out here although the fake is in a room; the offline drive decides.
    emoji->InstantiateEmoji("Smile");
    EXPECT_TRUE(rooms->sent.empty());
}

TEST_F(EmojiTest, AReceivedEmojiIsMadeWhereItWasThrownAndOnlyFromTheEmojiFolder) {
    engine.Step(1, kFrame);
    auto deliver = [&](const std::string& name) {
        emoji->view->Deliver(RoomRpc{12, EmojiManager::kEmojiRpc, {RpcValue{name}, RpcValue{Vector3(1, 2, 3)}}, 2});
    };
    deliver("Smile");
    EXPECT_EQ(emoji->created(), 1);
    GameObject* made = engine.Find("Smile");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), Vector3(1, 2, 3));
    // One name climbs to the registered car, one has no template, one is empty and one starts with
    // a valid emoji. The count stays at 1, the emoji made before.
    for (const char* bad : {"../Cars/Kestrel", "Nothing", "", "Smile/.."}) deliver(bad);
    EXPECT_EQ(emoji->created(), 1);
    EXPECT_EQ(engine.Find("Car"), nullptr);
}

}  // namespace
}  // namespace smk
