/*
 * Runs the in-game chat: it sends the player's lines to the room, shows those of others and
 * announces who comes and goes. Typed text waits in chatMessage until SendChatLine draws it
 * locally and sends it on; peers' lines arrive through Receive, and room events through
 * PlayerEntered and PlayerLeft. All of them end in ChatLine, which adds the row, trims the oldest,
 * counts unread lines and scrolls down. Awake registers the receiver, Start subscribes to the room
 * events and OnDestroy undoes those subscriptions.
 */
#include "multiplayer/ChatManager.h"

#include <cstdio>

#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/resources/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "multiplayer/ChatLine.h"
#include "multiplayer/ChatRules.h"

namespace smk {

ChatManager* ChatManager::Instance = nullptr;

namespace {
// Looked up at each use and may be null, so callers test the result before using it.
IRoomClient* Rooms(Engine& e) { return e.services().Get<IRoomClient>(); }
bool Online() { return GameplaySceneManager::Instance && GameplaySceneManager::Instance->IsMultiplayerEnabled; }
}  // namespace

void ChatManager::Awake() {
    Instance = this;
    if (NetworkView* v = view.Get()) v->On(kChatLineRpc, [this](const RoomRpc& rpc) { Receive(rpc); });
    engine().inspector().Publish("chat.lines", this,
                                 [this] { return InspectValue{static_cast<long long>(chatLineObjects.size())}; });
    engine().inspector().Publish("chat.last", this, [this] { return InspectValue{LastLine(false)}; });
    engine().inspector().Publish("chat.lastColor", this, [this] { return InspectValue{LastLine(true)}; });
    engine().inspector().Publish("chat.unread", this,
                                 [this] { return InspectValue{static_cast<long long>(unreadMessageAmount)}; });
}

void ChatManager::Start() {
    IRoomClient* rooms = Rooms(engine());
    // The sender colour follows the number of players listed when this starts: with three listed,
    // this player's lines carry index 3.
    if (Online() && rooms) colorIndex = static_cast<int>(rooms->Players().size());
    if (GameObject* b = chatButton.Get()) b->SetActive(Online());
    if (rooms) {
        enteredSub_ = rooms->playerEntered.Subscribe([this](const RoomPlayer& p) { PlayerEntered(p); });
        leftSub_ = rooms->playerLeft.Subscribe([this](const RoomPlayer& p) { PlayerLeft(p); });
    }
}

void ChatManager::OnDestroy() {
    if (IRoomClient* rooms = Rooms(engine())) {
        // The handlers capture this object, so they must not outlive it.
        rooms->playerEntered.Unsubscribe(enteredSub_);
        rooms->playerLeft.Unsubscribe(leftSub_);
    }
    // Another manager may have taken over Instance in its own Awake; only the current holder
    // clears it.
    if (Instance == this) Instance = nullptr;
}

// Walks from the newest row back, skipping rows that are gone or lack their texts, and gives
// either "sender|text" or the sender's colour as four numbers. With no usable row the result is
// empty.
std::string ChatManager::LastLine(bool colour) const {
    for (auto it = chatLineObjects.rbegin(); it != chatLineObjects.rend(); ++it) {
        const auto* l = it->Get() ? (*it)->GetComponentInChildren<smk::ChatLine>(true) : nullptr;
        if (!l || !l->senderText || !l->chatLineText) continue;
        if (!colour) return l->senderText->text + "|" + l->chatLineText->text;
        const Color& c = l->senderText->color;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
        return buf;
    }
    return {};
}

void ChatManager::SetChatMessage(const std::string& line) { chatMessage = line; }

void ChatManager::SendChatLine() {
    if (chatMessage.empty()) return;
    const std::string time = ChatRules::TimeStampNow();
    // The call below goes to the others only, so the sender's own row is drawn here, with no name.
    ChatLine(true, chatMessage, time, "", 0);
    const IRoomClient* rooms = Rooms(engine());
    // Receive reads these values by position and type, so the order here and the indices there
    // must change together. The first value is sent but not read there.
    if (NetworkView* v = view.Get())
        v->Rpc(kChatLineRpc, RpcTarget::Others,
               {RpcValue{false}, RpcValue{chatMessage}, RpcValue{time}, RpcValue{rooms ? rooms->Nickname() : std::string()},
                RpcValue{static_cast<int32_t>(colorIndex)}});
    // The stored message is cleared along with the field; otherwise a second press of send would
    // repeat it.
    chatMessage.clear();
    if (InputField* in = chatInput.Get()) in->SetTextWithoutNotify("");
}

void ChatManager::Receive(const RoomRpc& rpc) {
    // The count is checked before indexing, and get_if gives null for a value of another type, so
    // a malformed call is dropped whole.
    if (rpc.params.size() < 5) return;
    const auto* line = std::get_if<std::string>(&rpc.params[1]);
    const auto* time = std::get_if<std::string>(&rpc.params[2]);
    const auto* name = std::get_if<std::string>(&rpc.params[3]);
    const auto* color = std::get_if<int32_t>(&rpc.params[4]);
    if (!line || !time || !name || !color) return;
    // A peer's line is always another player's: never drawn as one's own, never in the system's
    // colour, whatever the call says.
    const int slot = *color >= ChatRules::kSystemColor ? *color % ChatRules::kSystemColor : *color;
    // With the system's colour at index 10, a received 10 becomes 0 and 13 becomes 3.
    ChatLine(false, *line, *time, *name, slot);
}

void ChatManager::ChatLine(bool mine, const std::string& line, const std::string& time, const std::string& name,
                           int color) {
    const std::shared_ptr<Template>& tmpl = mine ? mineChatLiner : otherChatLine;
    // Without a template no row is added, but the unread count and the scroll below still go
    // ahead.
    GameObject* obj = tmpl ? tmpl->Instantiate(engine(), chatLinesContainer.Get()) : nullptr;
    if (obj) {
        obj->transform().SetLocalScale(Vector3::one);
        obj->transform().SetLocalPosition(Vector3::zero);
        if (auto* l = obj->GetComponentInChildren<smk::ChatLine>(true)) l->Fill(line, time, name, color);
        chatLineObjects.emplace_back(obj);
    }
    // Rows destroyed elsewhere are dropped first, so the size counts live rows and the front one
    // below can be dereferenced.
    std::erase_if(chatLineObjects, [](const Ref<GameObject>& g) { return !g; });
    // Each call adds at most one row, so removing one is enough to hold the limit; new rows go to
    // the back, which makes the front the oldest.
    if (chatLineObjects.size() > static_cast<size_t>(ChatRules::kMaxLines)) {
        engine().Destroy(chatLineObjects.front().Get());
        chatLineObjects.erase(chatLineObjects.begin());
    }
    const GameObject* panel = chatPanel.Get();
    // A panel that is missing, closed or under a hidden parent counts as unseen. System lines
    // count as unread too, since they are not the player's own.
    if (!(panel && panel->activeInHierarchy()) && !mine) {
        ++unreadMessageAmount;
        if (Text* t = unreadMessageText.Get()) t->text = ChatRules::UnreadText(unreadMessageAmount);
        if (GameObject* b = unreadMessageObj.Get()) b->SetActive(unreadMessageAmount > 0);
        // Passes on the increase of one, not the running total.
        IncreaseAllertAmount.Invoke(1);
    }
    StartRoutine(ScrollToBottom());
}

Routine ChatManager::ScrollToBottom() {
    // Scrolling waits for the end of the frame so that the new row can be part of the layout;
    // position 0 is the bottom.
    co_await WaitForEndOfFrame();
    if (ScrollRect* s = chatScrollRect.Get()) s->SetVerticalNormalizedPosition(0.f);
}

// Only resets the unread count and its badge; showing the panel is left to the caller, as
// ToggleChat does.
void ChatManager::OpenChat() {
    unreadMessageAmount = 0;
    if (Text* t = unreadMessageText.Get()) t->text = "0";
    if (GameObject* b = unreadMessageObj.Get()) b->SetActive(false);
}

void ChatManager::ToggleChat() {
    GameObject* panel = chatPanel.Get();
    if (!panel) return;
    // Uses the panel's own flag, not its visibility, so toggling works the same under a hidden
    // parent.
    const bool open = !panel->activeSelf();
    panel->SetActive(open);
    if (open) OpenChat();
}

void ChatManager::PlayerEntered(const RoomPlayer& p) {
    // Drawn from this client's own room event and not sent on, as each client hears of the arrival
    // itself.
    ChatLine(false, p.nickname + ChatRules::kJoinSuffix, ChatRules::TimeStampNow(), ChatRules::kSystemName,
             ChatRules::kSystemColor);
}

void ChatManager::PlayerLeft(const RoomPlayer& p) {
    ChatLine(false, p.nickname + ChatRules::kLeftSuffix, ChatRules::TimeStampNow(), ChatRules::kSystemName,
             ChatRules::kSystemColor);
}

}  // namespace smk
