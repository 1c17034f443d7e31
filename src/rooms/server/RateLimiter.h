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

// What a player may make the server do on its behalf (bytes sent, rooms entered). A request is
// allowed while anything is left and may overdraw it, so one large reply (a room's log) always
// goes through, and a player asking again and again gets no more than the refill rate.
class Allowance {
public:
    Allowance(double perSecond, double burst) : rate_(perSecond), burst_(burst), level_(burst) {}
    bool CanSpend(double nowSeconds);
    void Spend(size_t amount) { level_ -= static_cast<double>(amount); }

private:
    double rate_;
    double burst_;
    double level_;
    double last_ = -1.0;
};

}  // namespace smk
