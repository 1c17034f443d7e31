#pragma once
// The room server's address and port in the settings file (JSON):
//   { "roomServer": { "address": "rooms.example.org", "port": 27415 } }
// Both keys are optional; what is missing keeps its value.
#include <string>

#include "engine/net/rooms/RoomTypes.h"

namespace smk {

// False, with the reason, when the file cannot be read or a value has the wrong type or range.
bool ReadRoomSettings(const std::string& path, RoomConnectSettings& settings, std::string* error);

}  // namespace smk
