#pragma once
// The lobby between the menu and an online drive. It fades in, connects to the room server under
// the player's saved name, enters the server's lobby and keeps the open rooms as a list of rows,
// creates or joins a room on request and, once the player is in one, has the room load the online
// map. From the list it can also fade back to the menu. It lives on across the scene load until
// its player has joined a room.
//
// Beyond that flow it never leaves the player on a black screen: when the server cannot be
// reached, a room cannot be entered (full, gone, closed) or the connection drops, it fades back
// in and shows what happened on its notice, with a way back to the menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

class Image;
class IRoomClient;
class InRaceMenuSound;
class Localization;
class RoomListEntry;
class Template;
class Text;
class InputField;

class LobbyManager : public Component {
public:
    static LobbyManager* Instance;

    static constexpr int kPlayersLine = 46;
    static constexpr int kRoomsLine = 47;
    static constexpr float kFadeOutRate = 0.8f;
    static constexpr float kMenuSoundVolume = 0.3f;
    static constexpr int kJoinSound = 0;
    static constexpr int kRoomIsFullSound = 4;
    static constexpr int kListPanel = 0;
    static constexpr const char* kMenuScene = "MenuTOLM";

    static constexpr const char* kConnectingMessage = "Connecting to server";
    static constexpr const char* kConnectedMessage = "Connected to server, Entering to lobby";
    static constexpr const char* kLobbyMessage = "Entering to lobby";
    static constexpr const char* kCreatedMessage = "Created room, You can spawn your vehicle from 'Options' menu";
    static constexpr const char* kJoinedMessage = "Joined room, You can spawn your vehicle from 'Options' menu";

    std::string gameplaySceneName = "Gameplay Scene Name";
    std::string roomName;
    bool publicRoom = true;
    int roomMaxPlayers = 8;
    Ref<GameObject> nickPanel;
    Ref<GameObject> browseRoomsPanel;
    Ref<GameObject> roomsContent;
    Ref<GameObject> noRoomsYet;
    Ref<Image> Fade;
    std::vector<Ref<GameObject>> browseRoomsPanels;
    Ref<Text> totalOnlinePlayers;
    Ref<Text> totalRooms;
    Ref<Text> roomNamePlaceHolder;
    Ref<Text> roomNamePlaceHolderJoin;
    std::shared_ptr<Template> roomTemplate;
    Ref<Localization> localization;
    std::vector<Ref<RoomListEntry>> UIRoomButtons;
    std::vector<std::string> UIRoomNames;
    // The players in each listed room, by room name, for the counters.
    std::vector<int> UIRoomPlayers;

    // The scene's menu sounds (one-shot clips by index).
    Ref<InRaceMenuSound> menuSound;
    // What went wrong and the way back: a panel with its text.
    Ref<GameObject> noticePanel;
    Ref<Text> noticeText;
    // How this lobby reaches its room server. Unset: the client's own settings. The lobby scene
    // sets it to the settings file's choice (a server in this game, or one on the network).
    std::function<bool(IRoomClient&)> connectToServer;

    // ---- bound to the lobby's buttons ----
    void CreateRoom();
    void CreateCustomRoom();
    void SetRoomName(const std::string& n);
    void SetIsPublicRoom(bool b);
    void JoinSelectedRoom(RoomListEntry& room);
    // The join panel: the room of that shown name (the default room name when empty).
    void JoinRoomNamed(const std::string& shownName);
    void ExitRoom();
    void ExitLobby();
    void ReturnToMenu();
    // Opens one panel of the browser and hides the others.
    void OpenPanel(int index);
    // The notice's buttons: back to the menu, or close it and try again (reconnecting if the
    // connection is gone).
    void DismissNotice();
    void RetryAfterNotice();

    void Connect();
    void PlayMenuSound(int index);
    void UpdateLocalizedText();

    // The room list as it reached the lobby (also called by the room client's updates).
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms);
    int openPanel() const;
    int lastSound() const { return lastSound_; }
    const std::string& notice() const { return notice_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    IRoomClient* rooms() const;
    GameObject* RootObject() const;
    void Subscribe(IRoomClient& client);
    void Unsubscribe();
    void ConnectToServer();
    void OnConnected();
    void OnJoinedLobby();
    void OnCreatedRoom();
    void OnJoinedRoom();
    void OnJoinFailed(const JoinFailure& failure);
    void OnDisconnected(DisconnectCause cause);
    void EnterRoom(const char* message);
    void ShowNotice(const std::string& text);
    void RemoveEntryAt(size_t index);
    void AddEntry(const RoomInfo& room);
    void ResetRoomName();
    void StartCreate(bool isPublic);
    void LeaveToMenu();
    Routine FadeIn();
    Routine FadeOut(std::function<void()> then);
    Routine Recover(std::string text);
    void ShowMessage(const std::string& message);

    bool duplicate_ = false;
    bool leaving_ = false;
    bool entering_ = false;
    int lastSound_ = -1;
    int languageSub_ = 0;
    std::string notice_;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace smk
