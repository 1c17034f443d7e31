#pragma once
// Shows another player's car smoothly from the snapshots its owner sends twenty times a second:
// the car is drawn a small delay behind the newest snapshot, between the two snapshots around
// that moment; when snapshots stop coming (loss, a hiccup) it carries on along its last velocity
// for a short while and then holds still until the next one arrives.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "vehicle/CarState.h"

namespace smk {

class SnapshotInterpolator {
public:
    struct Settings {
        // Two send intervals: one lost snapshot still leaves a pair to draw between.
        double delaySeconds = 0.1;
        double maxExtrapolationSeconds = 0.25;
        size_t capacity = 32;
    };
    enum class Mode { Holding, Interpolating, Extrapolating };
    struct Sample {
        CarState state;
        Mode mode = Mode::Holding;
    };

    SnapshotInterpolator() : SnapshotInterpolator(Settings{}) {}
    explicit SnapshotInterpolator(Settings settings) : settings_(settings) {}

    // A snapshot sent at `sentAt` (the owner's clock) that arrived at `localSeconds` (ours).
    // Snapshots older than the newest one are ignored.
    void Push(uint32_t sequence, double sentAt, const CarState& state, double localSeconds);
    // The state to show at `localSeconds`; empty before the first snapshot.
    std::optional<Sample> SampleAt(double localSeconds) const;
    void Clear() { snapshots_.clear(); }
    size_t size() const { return snapshots_.size(); }

private:
    struct Snapshot {
        uint32_t sequence;
        double sentAt;
        double offset;  // arrival minus send time: the clock difference plus this trip's delay
        CarState state;
    };
    double ClockOffset() const;
    static CarState Between(const Snapshot& a, const Snapshot& b, double t);
    static CarState Ahead(const Snapshot& s, double seconds);

    Settings settings_;
    std::deque<Snapshot> snapshots_;  // oldest first
};

}  // namespace smk
