/*
 * Compares the room's records of two fixed view ids and returns an id for the caller to act on;
 * nothing is removed here.
 */
#include "vehicle/MasterCarRule.h"

namespace smk {

int MasterCarToRemove(const IRoomClient& rooms, int startingViewId) {
    if (!rooms.InRoom() || startingViewId != kMastersSecondCarViewId) return 0;
    const int master = rooms.MasterActorNumber();
    // Existence is not enough: both objects must belong to the current master, otherwise the
    // answer is 0.
    const auto second = rooms.FindObject(kMastersSecondCarViewId);
    if (!second || second->ownerActor != master) return 0;
    const auto first = rooms.FindObject(kMastersFirstCarViewId);
    if (!first || first->ownerActor != master) return 0;
    return kMastersFirstCarViewId;
}

}  // namespace smk
