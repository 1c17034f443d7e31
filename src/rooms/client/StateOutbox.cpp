#include "rooms/client/StateOutbox.h"

namespace smk {

void StateOutbox::Set(int viewId, const CarState& state) {
    Entry& e = entries_[viewId];
    e.state = state;
    e.fresh = true;
}

std::vector<wire::State> StateOutbox::TakeDue(double nowSeconds, uint32_t sentAtMs) {
    constexpr double kInterval = 1.0 / kSendsPerSecond;
    std::vector<wire::State> due;
    if (nowSeconds < nextTick_) return due;
    // Keep to the rate on average, but never send a burst to catch up after a long frame.
    nextTick_ = nowSeconds - nextTick_ > kInterval ? nowSeconds + kInterval : nextTick_ + kInterval;
    for (auto& [viewId, e] : entries_) {
        if (!e.fresh) continue;
        e.fresh = false;
        due.push_back(wire::State{viewId, ++e.sequence, sentAtMs, e.state});
    }
    return due;
}

}  // namespace smk
