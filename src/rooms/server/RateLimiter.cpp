/*
 * Meters use by levels that refill with elapsed time up to a burst. Time comes in from the caller,
 * and a clock that stands still or steps back refills nothing.
 */
#include "rooms/server/RateLimiter.h"

#include <algorithm>

namespace smk {

RateLimiter::RateLimiter(double messagesPerSecond, double messageBurst, double bytesPerSecond, double byteBurst)
    : messageRate_(messagesPerSecond),
      messageBurst_(messageBurst),
      byteRate_(bytesPerSecond),
      byteBurst_(byteBurst),
      messages_(messageBurst),
      bytes_(byteBurst) {}

void RateLimiter::Refill(double nowSeconds) {
    // A negative last_ means no call yet; the first one only starts the clock, as the buckets
    // begin full.
    if (last_ >= 0.0 && nowSeconds > last_) {
        const double dt = nowSeconds - last_;
        messages_ = std::min(messageBurst_, messages_ + dt * messageRate_);
        bytes_ = std::min(byteBurst_, bytes_ + dt * byteRate_);
    }
    if (nowSeconds > last_) last_ = nowSeconds;
}

bool RateLimiter::Take(size_t bytes, double nowSeconds) {
    Refill(nowSeconds);
    // Refused messages are charged too: from -5 at 10 a second, 0.6 seconds pass before one is
    // accepted.
    messages_ -= 1.0;
    bytes_ -= static_cast<double>(bytes);
    return messages_ >= 0.0 && bytes_ >= 0.0;
}

}  // namespace smk

namespace smk {

bool Allowance::CanSpend(double nowSeconds) {
    if (last_ >= 0.0 && nowSeconds > last_) level_ = std::min(burst_, level_ + (nowSeconds - last_) * rate_);
    if (nowSeconds > last_) last_ = nowSeconds;
    return level_ > 0.0;
}

}  // namespace smk
