/*
 * Estimates the server's clock as an offset added to local time, taken from the fastest of the
 * last kSamples answers; unsigned subtraction keeps this right when a millisecond counter wraps.
 */
#include "rooms/client/ServerClock.h"

namespace smk {

bool ServerClock::PingDue(uint32_t nowMs) {
    if (lastPingMs_ && nowMs - *lastPingMs_ < kPingIntervalMs) return false;
    lastPingMs_ = nowMs;
    return true;
}

void ServerClock::OnPong(uint32_t sentMs, uint32_t serverMs, uint32_t nowMs) {
    const uint32_t trip = nowMs - sentMs;
    // The server read its clock somewhere in the trip; half way is the best guess.
    const uint32_t localAtRead = sentMs + trip / 2;
    // Sent at 1000, back at 1100, server read 5000: the trip is 100, the midpoint 1050 and the
    // offset 3950, so local 1200 gives 5150.
    samples_[next_] = {trip, serverMs - localAtRead};
    next_ = (next_ + 1) % kSamples;
    if (count_ < kSamples) ++count_;
    best_ = samples_[0];
    for (size_t i = 1; i < count_; ++i)
        if (samples_[i].tripMs < best_->tripMs) best_ = samples_[i];
}

void ServerClock::Reset() {
    count_ = 0;
    next_ = 0;
    best_.reset();
    lastPingMs_.reset();
}

std::optional<uint32_t> ServerClock::ServerMs(uint32_t localMs) const {
    if (!best_) return std::nullopt;
    return localMs + best_->offsetMs;
}

std::optional<uint32_t> ServerClock::tripMs() const {
    if (!best_) return std::nullopt;
    return best_->tripMs;
}

}  // namespace smk
