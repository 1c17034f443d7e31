#pragma once
// How a room's name reads in the lobby. At the room server a room this game creates is named
// "<chosen name>/Elite": the part before the first "/" is what players see, the part after it
// (up to the next "/") is the badge text. A name without "/" has no badge.
#include <string>

#include "engine/net/rooms/RoomTypes.h"

namespace smk::RoomNames {

inline constexpr char kSeparator = '/';
inline constexpr const char* kBadge = "Elite";
inline constexpr const char* kFullSuffix = " [FULL]";
inline constexpr const char* kDefaultSuffix = "'s Room";

// The shown part of a full name: everything before the first "/", or the whole name.
std::string ShownName(const std::string& fullName);
// The badge text: between the first and the second "/", empty without a "/".
std::string BadgeText(const std::string& fullName);
// The name a new room gets at the server: the chosen name, "/", the badge text.
std::string ServiceName(const std::string& chosenName);
// The room name offered to a player who typed none.
std::string DefaultRoomName(const std::string& playerName);

// What one row of the room list shows for a record.
struct EntryLook {
    std::string shownName;    // the shown name, + " [FULL]" when no seat is left
    std::string playersText;  // "count/maximum"
    bool isFull = false;
    bool showsBadge = false;
};
EntryLook LookOf(const RoomInfo& room);
// Whether an update record adds (or replaces) a row: open, visible and not empty.
bool IsListed(const RoomInfo& room);

}  // namespace smk::RoomNames
