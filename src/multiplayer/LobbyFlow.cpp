// The lobby's fades, its room list and what it does when something goes wrong.
#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/LobbyNotices.h"
#include "multiplayer/RoomListEntry.h"
#include "multiplayer/RoomNames.h"

namespace smk {

namespace {
// The fade image is black, and its alpha alone sets how much of the lobby shows through.
void SetAlpha(Image& fade, float alpha) { fade.color = Color(0, 0, 0, alpha); }
}  // namespace

// ---- fades ----

Routine LobbyManager::FadeIn() {
    // The image is fetched through the Ref again after each wait, because it may have been
    // destroyed between frames.
    Ref<Image> fade = Fade;
    float alpha = 1.f;
    if (Image* f = fade.Get()) {
        f->gameObject().SetActive(true);
        SetAlpha(*f, alpha);
    }
    while (alpha > 0.f) {
        co_await WaitForFrame();
        // Alpha drops by the frame time, so the fade lasts about one second. The last step can
        // overshoot, for example 0.01 - 0.016 = -0.006; the max keeps the volume at 1 instead of
        // 1.006.
        alpha -= engine().time().deltaTime();
        if (Image* f = fade.Get()) SetAlpha(*f, alpha);
        AudioListener::SetVolume(engine(), 1.f - std::max(alpha, 0.f));
    }
    if (Image* f = fade.Get()) f->gameObject().SetActive(false);
    AudioListener::SetVolume(engine(), 1.f);
    // Connecting starts only once the lobby is fully visible and audible.
    Connect();
}

Routine LobbyManager::FadeOut(std::function<void()> then) {
    Ref<Image> fade = Fade;
    if (Image* f = fade.Get()) {
        f->gameObject().SetActive(true);
        SetAlpha(*f, 0.f);
    }
    if (GameObject* p = nickPanel.Get()) p->SetActive(false);
    if (GameObject* b = browseRoomsPanel.Get()) b->SetActive(false);
    float alpha = 0.f;
    while (alpha < 1.f) {
        co_await WaitForFrame();
        alpha += kFadeOutRate * engine().time().deltaTime();
        if (Image* f = fade.Get()) SetAlpha(*f, std::min(alpha, 1.f));
        AudioListener::SetVolume(engine(), 1.f - std::min(alpha, 1.f));
    }
    if (Image* f = fade.Get()) SetAlpha(*f, 1.f);
    AudioListener::SetVolume(engine(), 0.f);
    then();
}

// A request that did not take the player into a room: back from black to the list, with the reason.
Routine LobbyManager::Recover(std::string text) {
    // Ends the request, so that the create and join buttons respond again.
    entering_ = false;
    Ref<Image> fade = Fade;
    // Starts from the image's present alpha, so a half-dark screen brightens from where it is; at
    // zero or below the loop is skipped.
    float alpha = fade ? fade->color.a : 0.f;
    if (GameObject* b = browseRoomsPanel.Get()) b->SetActive(true);
    OpenPanel(kListPanel);
    ShowNotice(text);
    while (alpha > 0.f) {
        co_await WaitForFrame();
        alpha -= engine().time().deltaTime();
        if (Image* f = fade.Get()) SetAlpha(*f, std::max(alpha, 0.f));
        AudioListener::SetVolume(engine(), 1.f - std::max(alpha, 0.f));
    }
    if (Image* f = fade.Get()) f->gameObject().SetActive(false);
    AudioListener::SetVolume(engine(), 1.f);
}

// ---- requests ----

void LobbyManager::CreateRoom() { StartCreate(true); }

void LobbyManager::CreateCustomRoom() { StartCreate(publicRoom); }

// Shared path of both create buttons. The entering_ flag blocks a second request until EnterRoom
// or Recover clears it. isPublic is fixed at the click, while roomName and roomMaxPlayers are read
// when the fade ends.
void LobbyManager::StartCreate(bool isPublic) {
    if (roomName.empty()) ResetRoomName();
    if (entering_) return;
    entering_ = true;
    StartRoutine(FadeOut([this, isPublic] {
        RoomOptions options;
        options.isOpen = true;
        options.isVisible = isPublic;
        options.maxPlayers = roomMaxPlayers;
        IRoomClient* client = rooms();
        // A false result means no request went out, so no answer can be waited for and the screen
        // has to be brought back here. A refusal of a sent request comes through OnJoinFailed
        // instead.
        if (!client || !client->JoinOrCreateRoom(RoomNames::ServiceName(roomName), options)) {
            StartRoutine(Recover(LobbyNotices::kRequestNotSent));
            return;
        }
        engine().log().Info("Created Room: " + roomName + " Public:" + (isPublic ? "True" : "False"));
    }));
}

void LobbyManager::JoinSelectedRoom(RoomListEntry& room) {
    if (entering_) return;
    entering_ = true;
    PlayMenuSound(kJoinSound);
    // Copied before the fade, because a list update during it can destroy the row that room refers
    // to.
    const std::string name = room.roomNameComplete;
    StartRoutine(FadeOut([this, name] {
        IRoomClient* client = rooms();
        if (!client || !client->JoinRoom(name)) StartRoutine(Recover(LobbyNotices::kRequestNotSent));
    }));
}

void LobbyManager::JoinRoomNamed(const std::string& shownName) {
    if (entering_) return;
    entering_ = true;
    PlayMenuSound(kJoinSound);
    // The typed name is converted to the service's form, as StartCreate does, so both lead to the
    // same room. JoinSelectedRoom skips this because its row already holds the complete name.
    const std::string name = RoomNames::ServiceName(shownName.empty() ? roomName : shownName);
    StartRoutine(FadeOut([this, name] {
        IRoomClient* client = rooms();
        if (!client || !client->JoinRoom(name)) StartRoutine(Recover(LobbyNotices::kRequestNotSent));
    }));
}

void LobbyManager::RetryAfterNotice() {
    notice_.clear();
    if (GameObject* n = noticePanel.Get()) n->SetActive(false);
    IRoomClient* client = rooms();
    // While the connection still stands, closing the notice is enough.
    if (client && client->IsConnected()) return;
    Connect();
}

void LobbyManager::ReturnToMenu() {
    // Works in two steps: from another panel the first press goes back to the list, and only a
    // press on the list leaves for the menu.
    if (openPanel() != kListPanel) {
        OpenPanel(kListPanel);
        return;
    }
    if (entering_) return;
    LeaveToMenu();
}

void LobbyManager::LeaveToMenu() {
    if (leaving_) return;
    // Set before the fade, so that the disconnect requested below does not raise a notice in
    // OnDisconnected. It is not reset, since the lobby is destroyed at the end.
    leaving_ = true;
    StartRoutine(FadeOut([this] {
        if (IRoomClient* client = rooms()) client->Disconnect();
        engine().scenes().LoadSceneAsync(kMenuScene);
        // Awake exempted the root from scene unloading, so loading the menu would not remove it.
        engine().Destroy(RootObject());
    }));
}

void LobbyManager::DismissNotice() {
    // The notice always offers the way back; from the list it is the list's own way back.
    notice_.clear();
    if (GameObject* n = noticePanel.Get()) n->SetActive(false);
    LeaveToMenu();
}

// ---- what went wrong ----

void LobbyManager::OnJoinFailed(const JoinFailure& failure) {
    engine().log().Info(std::string("Could not enter room ") + failure.roomName + ": " + ToText(failure.reason));
    StartRoutine(Recover(LobbyNotices::ForJoinFailure(failure.reason)));
}

void LobbyManager::OnDisconnected(DisconnectCause cause) {
    // A disconnect the player caused is expected and needs no notice.
    if (leaving_ || cause == DisconnectCause::ClientRequest) return;
    engine().log().Info(std::string("Room server connection ended: ") + ToText(cause));
    if (GameObject* b = browseRoomsPanel.Get()) b->SetActive(false);
    // During a request the screen is dark or darkening, so a notice alone would stay hidden;
    // Recover fades back in as well.
    if (entering_) {
        StartRoutine(Recover(LobbyNotices::ForDisconnect(cause)));
        if (GameObject* b = browseRoomsPanel.Get()) b->SetActive(false);
        return;
    }
    ShowNotice(LobbyNotices::ForDisconnect(cause));
}

void LobbyManager::ShowNotice(const std::string& text) {
    // Kept apart from the label because Update reads it: while it is not empty, the nick panel is
    // not switched back on.
    notice_ = text;
    if (Text* t = noticeText.Get()) t->text = text;
    if (GameObject* n = noticePanel.Get()) n->SetActive(true);
    if (GameObject* p = nickPanel.Get()) p->SetActive(false);
}

// ---- the room list ----

void LobbyManager::OnRoomListUpdate(const std::vector<RoomInfo>& records) {
    if (GameObject* n = noRoomsYet.Get()) n->SetActive(records.empty());
    for (Text* t : {totalOnlinePlayers.Get(), totalRooms.Get()})
        if (t) t->gameObject().SetActive(true);
    // Opens the list only when no panel is open, so an update does not pull the player out of
    // another one.
    if (openPanel() < 0) OpenPanel(kListPanel);
    for (const RoomInfo& room : records) {
        // Records are applied as changes to the rows already held: a removed room loses its row,
        // and a listed one gets a fresh row.
        if (room.removedFromList) {
            for (size_t i = 0; i < UIRoomNames.size(); ++i)
                if (UIRoomNames[i] == room.name) {
                    RemoveEntryAt(i);
                    break;
                }
            continue;
        }
        if (!RoomNames::IsListed(room)) continue;
        for (size_t i = 0; i < UIRoomNames.size(); ++i)
            if (UIRoomNames[i] == room.name) {
                // The old row goes and a new one is appended, so an updated room moves to the end:
                // A, B, C with news of A becomes B, C, A.
                RemoveEntryAt(i);
                break;
            }
        AddEntry(room);
    }
    UpdateLocalizedText();
}

// Rows, names and player counts are matched by index, so an entry has to leave the three lists
// together. The row object is destroyed first, while its reference is still held.
void LobbyManager::RemoveEntryAt(size_t index) {
    if (RoomListEntry* e = UIRoomButtons[index].Get()) engine().Destroy(&e->gameObject());
    UIRoomButtons.erase(UIRoomButtons.begin() + static_cast<std::ptrdiff_t>(index));
    UIRoomNames.erase(UIRoomNames.begin() + static_cast<std::ptrdiff_t>(index));
    UIRoomPlayers.erase(UIRoomPlayers.begin() + static_cast<std::ptrdiff_t>(index));
}

void LobbyManager::AddEntry(const RoomInfo& room) {
    UIRoomNames.push_back(room.name);
    UIRoomPlayers.push_back(room.playerCount);
    RoomListEntry* entry = nullptr;
    if (roomTemplate) {
        if (GameObject* row = roomTemplate->Instantiate(engine(), roomsContent.Get()))
            entry = row->GetComponentInChildren<RoomListEntry>(true);
    }
    // Added even when no row could be made, because a missing slot would shift the later rows
    // against their names and counts.
    UIRoomButtons.emplace_back(entry);
    if (entry) entry->Fill(room);
}

}  // namespace smk
