#pragma once
// The room server's clock as this client sees it. The client asks the server for its time now
// and then (ClockPing, ClockPong); of the recent answers, the one that came back fastest says the
// most about where the server's clock is, at most half its round trip off. Car states are stamped
// with this clock, so every machine's timestamps count from the same zero.
#include <array>
#include <cstdint>
#include <optional>

namespace smk {

class ServerClock {
public:
    static constexpr uint32_t kPingIntervalMs = 2000;
    static constexpr size_t kSamples = 8;

    // True when a ping is due at local time `nowMs` (at once after `Reset`, then at the interval).
    bool PingDue(uint32_t nowMs);
    // An answer: the ping left at local `sentMs`, the server's clock read `serverMs`, it came back at `nowMs`.
    void OnPong(uint32_t sentMs, uint32_t serverMs, uint32_t nowMs);
    void Reset();

    bool synced() const { return best_.has_value(); }
    // The server's time at local time `localMs`; empty before the first answer.
    std::optional<uint32_t> ServerMs(uint32_t localMs) const;
    // The round trip of the answer the clock follows.
    std::optional<uint32_t> tripMs() const;

private:
    struct Sample {
        uint32_t tripMs;
        uint32_t offsetMs;  // server minus local, modulo 2^32
    };
    std::array<Sample, kSamples> samples_{};
    size_t count_ = 0;
    size_t next_ = 0;
    std::optional<Sample> best_;
    std::optional<uint32_t> lastPingMs_;
};

}  // namespace smk
