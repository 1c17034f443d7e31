#pragma once
// The newest snapshot of each car the local player owns, sent at the sync rate: a car whose owner
// asked for a send since the last tick goes out once per tick, with its own sequence number.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/net/rooms/CarState.h"
#include "rooms/protocol/Messages.h"

namespace smk {

class StateOutbox {
public:
    static constexpr double kSendsPerSecond = 20.0;

    void Set(int viewId, const CarState& state);
    void Forget(int viewId) { entries_.erase(viewId); }
    void Clear() { entries_.clear(); }
    // The snapshots to send at `nowSeconds` (stamped with `sentAtMs`); empty between ticks.
    std::vector<wire::State> TakeDue(double nowSeconds, uint32_t sentAtMs);

private:
    struct Entry {
        CarState state;
        uint32_t sequence = 0;
        bool fresh = false;
    };
    std::map<int, Entry> entries_;
    double nextTick_ = 0.0;
};

}  // namespace smk
