/*
 * Fill copies a room record into the row's widgets and keeps the full name and the full flag, and
 * JoinRoom later acts on that stored flag. The flag is therefore only as fresh as the last Fill.
 */
#include "multiplayer/RoomListEntry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/RoomNames.h"

namespace smk {

namespace {
constexpr const char* kJoinHint = "JOIN";
constexpr const char* kFullHint = "FULL";
constexpr float kFullHintAlpha = 0.45f;
}  // namespace

void RoomListEntry::Fill(const RoomInfo& room) {
    const RoomNames::EntryLook look = RoomNames::LookOf(room);
    // Kept apart from the label, which loses the badge part and may gain a full mark.
    roomNameComplete = room.name;
    if (Text* t = roomName.Get()) t->text = look.shownName;
    if (Text* t = maxPlayers.Get()) t->text = look.playersText;
    isFull = look.isFull;
    if (GameObject* b = badgeIcon.Get()) b->SetActive(look.showsBadge);
    if (Text* h = joinHint.Get()) {
        h->text = isFull ? kFullHint : kJoinHint;
        h->color.a = isFull ? kFullHintAlpha : 1.f;
    }
}

void RoomListEntry::JoinRoom() {
    LobbyManager* lobby = LobbyManager::Instance;
    if (!lobby) return;
    if (isFull) {
        lobby->PlayMenuSound(LobbyManager::kRoomIsFullSound);
        return;
    }
    // Hands over the whole row, so the lobby can read the complete name from it.
    lobby->JoinSelectedRoom(*this);
}

}  // namespace smk
