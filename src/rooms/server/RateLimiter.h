#pragma once
// A player's message and byte allowance: two token buckets that refill with time.
#include <cstddef>

namespace smk {

class RateLimiter {
public:
    RateLimiter(double messagesPerSecond, double messageBurst, double bytesPerSecond, double byteBurst);
    // Takes one message of `bytes` at time `nowSeconds`; false once either allowance is spent.
    bool Take(size_t bytes, double nowSeconds);

private:
    void Refill(double nowSeconds);

    double messageRate_;
    double messageBurst_;
    double byteRate_;
    double byteBurst_;
    double messages_;
    double bytes_;
    double last_ = -1.0;
};

}  // namespace smk
