#pragma once
// The newest state of each object the local player owns, sent at the sync rate: an object whose
// owner asked for a send since the last tick goes out once per tick, with its own sequence number.
#include <cstdint>
#include <map>
#include <vector>

#include <span>
#include "rooms/protocol/Messages.h"

namespace smk {

class StateOutbox {
public:
    static constexpr double kSendsPerSecond = 20.0;

    void Set(int viewId, std::span<const uint8_t> payload);
    void Forget(int viewId) { entries_.erase(viewId); }
    void Clear() { entries_.clear(); }
    // The snapshots to send at `nowSeconds` (stamped with `sentAtMs`); empty between ticks.
    std::vector<wire::State> TakeDue(double nowSeconds, uint32_t sentAtMs);

private:
    struct Entry {
        std::vector<uint8_t> payload;
        uint32_t sequence = 0;
        bool fresh = false;
    };
    std::map<int, Entry> entries_;
    double nextTick_ = 0.0;
};

}  // namespace smk
