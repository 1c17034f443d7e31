/*
 * Takes the player from the menu through the server's lobby into a room, driven by the room
 * client's events. Awake claims the single instance and subscribes, and Start begins the fade that
 * ends in Connect. From there each answer triggers the next step: connected asks for the lobby,
 * joining the lobby opens the room list, and a created or joined room goes through EnterRoom to
 * load the map. The notice text and the entering and leaving flags are shared with the fades and
 * requests, and decide which panels and actions are allowed.
 */
#include "multiplayer/LobbyManager.h"

#include "core/InRaceMenuSound.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Rounding.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Text.h"
#include "multiplayer/RoomListEntry.h"
#include "multiplayer/RoomNames.h"
#include "settings/Localization.h"
#include "vehicle/VehicleInfoLabel.h"

namespace smk {

namespace keys = SavedStateKeys;

LobbyManager* LobbyManager::Instance = nullptr;

IRoomClient* LobbyManager::rooms() const { return engine().services().Get<IRoomClient>(); }

// Climbs to the topmost parent, so that keeping or destroying the lobby covers its whole object
// tree and not just this object.
GameObject* LobbyManager::RootObject() const {
    GameObject* g = &gameObject();
    while (g->parent()) g = g->parent();
    return g;
}

void LobbyManager::Awake() {
    // A lobby that is still alive (its player came back before joining) keeps the job.
    if (Instance && Instance != this) {
        // The flag makes Start and Update do nothing should they still run on this copy. Returning
        // here also keeps it from subscribing, which would handle each client event twice.
        duplicate_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(RootObject());
    engine().inspector().Publish("lobby.rooms", this,
                                 [this] { return InspectValue{static_cast<long long>(UIRoomButtons.size())}; });
    engine().inspector().Publish("lobby.notice", this, [this] { return InspectValue{notice_}; });
    if (IRoomClient* client = rooms()) Subscribe(*client);
}

void LobbyManager::OnDestroy() {
    Unsubscribe();
    if (Localization* l = localization.Get()) l->ChangeLangueageCallback.Unsubscribe(languageSub_);
    // A duplicate is destroyed too, and must not clear the pointer to the lobby that stays.
    if (Instance == this) Instance = nullptr;
}

// Each handler captures this lobby, so the subscriptions must be undone before it goes away. The
// ids are stored in one closure together with the client's address, which means the client has to
// outlive the lobby or the Unsubscribe call.
void LobbyManager::Subscribe(IRoomClient& c) {
    const int a = c.connected.Subscribe([this] { OnConnected(); });
    const int b = c.joinedLobby.Subscribe([this] { OnJoinedLobby(); });
    const int d = c.roomListUpdated.Subscribe([this](const std::vector<RoomInfo>& r) { OnRoomListUpdate(r); });
    const int e = c.createdRoom.Subscribe([this](const RoomInfo&) { OnCreatedRoom(); });
    const int f = c.joinedRoom.Subscribe([this](const RoomInfo&) { OnJoinedRoom(); });
    const int g = c.joinFailed.Subscribe([this](const JoinFailure& fail) { OnJoinFailed(fail); });
    const int h = c.disconnected.Subscribe([this](DisconnectCause cause) { OnDisconnected(cause); });
    IRoomClient* client = &c;
    unsubscribe_.push_back([client, a, b, d, e, f, g, h] {
        client->connected.Unsubscribe(a);
        client->joinedLobby.Unsubscribe(b);
        client->roomListUpdated.Unsubscribe(d);
        client->createdRoom.Unsubscribe(e);
        client->joinedRoom.Unsubscribe(f);
        client->joinFailed.Unsubscribe(g);
        client->disconnected.Unsubscribe(h);
    });
}

void LobbyManager::Unsubscribe() {
    for (auto& undo : unsubscribe_) undo();
    // Emptied so that a second call does not undo the same ids again.
    unsubscribe_.clear();
}

void LobbyManager::Start() {
    if (duplicate_) return;
    // Comes before the fade, so the name fields are already filled when the lobby becomes visible.
    ResetRoomName();
    if (Localization* l = localization.Get())
        languageSub_ = l->ChangeLangueageCallback.Subscribe([this] { UpdateLocalizedText(); });
    UpdateLocalizedText();
    StartRoutine(FadeIn());
}

void LobbyManager::ResetRoomName() {
    const ISavedStore* store = engine().services().Get<ISavedStore>();
    // Without a store the default is built from an empty player name.
    roomName = RoomNames::DefaultRoomName(store ? store->GetString(keys::kPlayerName) : std::string());
    for (Text* t : {roomNamePlaceHolder.Get(), roomNamePlaceHolderJoin.Get()})
        if (t) t->text = roomName;
}

void LobbyManager::UpdateLocalizedText() {
    // The counters say what the server's list holds: the rooms a player can join and the players
    // in them (a made-up crowd would tell the player something that is not there).
    const Localization* l = localization.Get();
    long long players = 0;
    // Two listed rooms with 3 and 5 players give 8 players and 2 rooms.
    for (int n : UIRoomPlayers) players += n;
    const long long roomsShown = static_cast<long long>(UIRoomPlayers.size());
    if (Text* t = totalOnlinePlayers.Get())
        t->text = (l ? l->LocalizeString(kPlayersLine) : std::string()) + " " + FormatN0(players);
    if (Text* t = totalRooms.Get()) t->text = (l ? l->LocalizeString(kRoomsLine) : std::string()) + " " + FormatN0(roomsShown);
}

void LobbyManager::Update() {
    if (duplicate_) return;
    const IRoomClient* client = rooms();
    // Checked each frame: without a connection the nick panel is switched on again, whichever step
    // hid it. An open notice holds this back so the panel does not return beside it.
    if (GameObject* panel = nickPanel.Get(); panel && !(client && client->IsConnected()) && notice_.empty())
        panel->SetActive(true);
}

void LobbyManager::Connect() {
    IRoomClient* client = rooms();
    // An existing connection is reused, and no new request or nickname is sent.
    if (client && client->IsConnected()) {
        if (GameObject* p = nickPanel.Get()) p->SetActive(false);
        return;
    }
    if (client) {
        const ISavedStore* store = engine().services().Get<ISavedStore>();
        // The nickname is set before the connection is requested, so the player does not connect
        // under an old one.
        client->SetNickname(store ? store->GetString(keys::kPlayerName) : std::string());
    }
    ConnectToServer();
}

void LobbyManager::ConnectToServer() {
    IRoomClient* client = rooms();
    // False covers both a missing client and an attempt that could not start. True only means the
    // attempt is under way; its outcome arrives through OnConnected or OnDisconnected.
    const bool started = client && (connectToServer ? connectToServer(*client) : client->ConnectUsingSettings());
    if (GameObject* p = nickPanel.Get()) p->SetActive(false);
    ShowMessage(kConnectingMessage);
    if (!started) ShowNotice("The room server cannot be reached");
}

void LobbyManager::OnConnected() {
    engine().log().Info("Connected to server");
    engine().log().Info("Entering to lobby");
    // The room list is not opened yet; that waits for OnJoinedLobby.
    if (IRoomClient* client = rooms()) client->JoinLobby();
    ShowMessage(kConnectedMessage);
}

void LobbyManager::OnJoinedLobby() {
    engine().log().Info("Entered to lobby");
    if (GameObject* p = nickPanel.Get()) p->SetActive(false);
    if (GameObject* b = browseRoomsPanel.Get()) b->SetActive(true);
    ShowMessage(kLobbyMessage);
    OpenPanel(kListPanel);
}

// An index that matches no panel, such as -1, hides them all.
void LobbyManager::OpenPanel(int index) {
    for (size_t i = 0; i < browseRoomsPanels.size(); ++i)
        if (GameObject* p = browseRoomsPanels[i].Get()) p->SetActive(static_cast<int>(i) == index);
}

int LobbyManager::openPanel() const {
    for (size_t i = 0; i < browseRoomsPanels.size(); ++i)
        if (const GameObject* p = browseRoomsPanels[i].Get(); p && p->activeSelf()) return static_cast<int>(i);
    // OnRoomListUpdate relies on -1 to tell that no panel is open.
    return -1;
}

void LobbyManager::OnCreatedRoom() {
    engine().log().Info("Created room");
    // The lobby is kept here; it is destroyed in OnJoinedRoom.
    EnterRoom(kCreatedMessage);
}

void LobbyManager::OnJoinedRoom() {
    engine().log().Info("Joined room");
    EnterRoom(kJoinedMessage);
    // In the room now: the drive takes over and the lobby is done.
    engine().Destroy(RootObject());
}

void LobbyManager::EnterRoom(const char* message) {
    // Releases the guard set when the create or join request began.
    entering_ = false;
    if (GameObject* p = nickPanel.Get()) p->SetActive(false);
    if (GameObject* b = browseRoomsPanel.Get()) b->SetActive(false);
    for (auto& entry : UIRoomButtons)
        if (RoomListEntry* e = entry.Get()) engine().Destroy(&e->gameObject());
    UIRoomButtons.clear();
    UIRoomNames.clear();
    if (IRoomClient* client = rooms()) client->LoadSceneForRoom(gameplaySceneName);
    ShowMessage(message);
}

void LobbyManager::PlayMenuSound(int index) {
    // Recorded even when no sound component is set, so lastSound() tells what was asked for, not
    // what was heard.
    lastSound_ = index;
    if (InRaceMenuSound* s = menuSound.Get()) s->PlaySound(index);
}

void LobbyManager::ShowMessage(const std::string& message) { VehicleInfoLabel::ShowMessage(engine(), message); }

// An empty name is accepted here; StartCreate replaces it with the default.
void LobbyManager::SetRoomName(const std::string& n) { roomName = n; }
// Affects CreateCustomRoom only, as CreateRoom passes true itself.
void LobbyManager::SetIsPublicRoom(bool b) { publicRoom = b; }

void LobbyManager::ExitRoom() {
    // Only sends the request; panels and flags stay as they are.
    if (IRoomClient* client = rooms()) client->LeaveRoom();
}

void LobbyManager::ExitLobby() {
    if (IRoomClient* client = rooms()) client->LeaveLobby();
}

}  // namespace smk
