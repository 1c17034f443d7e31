#pragma once
// Game code reaching into the room server instead of the client API.
#include "rooms/server/RoomServer.h"
