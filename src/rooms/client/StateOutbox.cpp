#include "rooms/client/StateOutbox.h"

namespace smk {

void StateOutbox::Set(int viewId, std::span<const uint8_t> payload) {
    Entry& e = entries_[viewId];
    e.payload.assign(payload.begin(), payload.end());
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
        due.push_back(wire::State{viewId, ++e.sequence, sentAtMs, e.payload});
    }
    return due;
}

}  // namespace smk
