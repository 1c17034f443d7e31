#pragma once
// The room's chat in an online drive: each typed line goes to the other players, own lines,
// theirs and the system's lines about players joining and leaving are shown, the last 25 kept.
// Lines that arrive while the panel is closed count as unread (never the own ones) and raise the
// phone's alert.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace smk {

class InputField;
class NetworkView;
class ScrollRect;
class Template;
class Text;
struct RoomPlayer;
struct RoomRpc;

class ChatManager : public Component {
public:
    static ChatManager* Instance;
    static constexpr const char* kChatLineRpc = "ChatLine";

    Ref<NetworkView> view;
    Ref<GameObject> chatLinesContainer;
    std::shared_ptr<Template> otherChatLine;
    std::shared_ptr<Template> mineChatLiner;
    Ref<InputField> chatInput;
    Ref<GameObject> unreadMessageObj;
    Ref<Text> unreadMessageText;
    int unreadMessageAmount = 0;
    Ref<GameObject> chatPanel;
    std::vector<Ref<GameObject>> chatLineObjects;
    Ref<ScrollRect> chatScrollRect;
    std::string chatMessage;
    int colorIndex = 0;
    // The way to the chat (the phone's chat button); hidden in a single-player drive.
    Ref<GameObject> chatButton;
    // The phone's alert count goes up by the amount given (the phone subscribes).
    Event<int> IncreaseAllertAmount;

    void SetChatMessage(const std::string& line);
    void SendChatLine();
    void ChatLine(bool mine, const std::string& line, const std::string& time, const std::string& name, int color);
    void OpenChat();
    // The chat button: opens the panel (everything read) or closes it.
    void ToggleChat();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Receive(const RoomRpc& rpc);
    // The newest line as "sender|words", or its sender colour as "r,g,b,a".
    std::string LastLine(bool colour) const;
    void PlayerEntered(const RoomPlayer& p);
    void PlayerLeft(const RoomPlayer& p);
    Routine ScrollToBottom();
    int enteredSub_ = 0;
    int leftSub_ = 0;
};

}  // namespace smk
