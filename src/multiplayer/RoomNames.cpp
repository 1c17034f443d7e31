/*
 * Builds and takes apart room names around the separator, and derives from a room record what its
 * row shows and whether it is listed. LookOf combines the two parsing helpers with the player
 * counts; nothing here keeps state.
 */
#include "multiplayer/RoomNames.h"

namespace smk::RoomNames {

std::string ShownName(const std::string& fullName) {
    const size_t cut = fullName.find(kSeparator);
    return cut == std::string::npos ? fullName : fullName.substr(0, cut);
}

std::string BadgeText(const std::string& fullName) {
    const size_t first = fullName.find(kSeparator);
    if (first == std::string::npos) return {};
    const size_t second = fullName.find(kSeparator, first + 1);
    // For "Bob/Elite/x" the separators are at 3 and 9, so 9 - 3 - 1 = 5 characters give "Elite".
    // Without a second one the rest of the name is taken.
    return fullName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string ServiceName(const std::string& chosenName) { return chosenName + kSeparator + kBadge; }

std::string DefaultRoomName(const std::string& playerName) { return playerName + kDefaultSuffix; }

EntryLook LookOf(const RoomInfo& room) {
    EntryLook look;
    // A count above the maximum also reads as full.
    look.isFull = room.playerCount >= room.maxPlayers;
    look.shownName = ShownName(room.name);
    if (look.isFull) look.shownName += kFullSuffix;
    look.playersText = std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers);
    look.showsBadge = BadgeText(room.name) == kBadge;
    return look;
}

bool IsListed(const RoomInfo& room) { return room.isOpen && room.isVisible && room.playerCount >= 1; }

}  // namespace smk::RoomNames
