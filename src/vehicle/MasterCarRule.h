#pragma once
// A rule of the driving game, not of the room service. Online, the room's master client can end up
// with two cars of its own: in the room service's numbering its first networked object is 1001
// and its second 1002. When a car's network sync starts, every machine checks for itself whether
// that car is the master's 1002 while the master's 1001 still exists; the older car is then
// removed on that machine only.
#include "engine/net/rooms/IRoomClient.h"

namespace smk {

inline constexpr int kMastersFirstCarViewId = 1001;
inline constexpr int kMastersSecondCarViewId = 1002;

// The view id of the car to remove on this machine when the car `startingViewId` starts, or 0.
int MasterCarToRemove(const IRoomClient& rooms, int startingViewId);

}  // namespace smk
