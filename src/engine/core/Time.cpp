#include "engine/core/Time.h"

#include <cmath>

namespace smk {

namespace {
constexpr float kSmoothing = 0.2f;
}

int64_t Time::ToNanoseconds(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}

void Time::SetFixedDeltaTime(double seconds) {
    int64_t ns = ToNanoseconds(seconds);
    fixedDeltaNs_ = ns > 0 ? ns : ToNanoseconds(kDefaultFixedDelta);
}

void Time::SetMaximumDeltaTime(double seconds) {
    int64_t ns = ToNanoseconds(seconds);
    if (ns > 0) maxDeltaNs_ = ns;
}

int Time::BeginFrame(double unscaledSeconds) {
    int64_t raw = ToNanoseconds(unscaledSeconds);
    unscaledDeltaNs_ = raw;
    unscaledTimeNs_ += raw;
    // A long hitch (a load, a breakpoint) must not make the game jump far ahead.
    int64_t capped = raw < maxDeltaNs_ ? raw : maxDeltaNs_;
    deltaNs_ = static_cast<int64_t>(std::llround(static_cast<double>(capped) * timeScale_));
    timeNs_ += deltaNs_;
    ++frameCount_;
    float dt = static_cast<float>(ToSeconds(deltaNs_));
    smoothDelta_ = frameCount_ == 1 ? dt : smoothDelta_ + (dt - smoothDelta_) * kSmoothing;

    int64_t behind = timeNs_ - fixedTimeNs_;
    int64_t steps = (behind + kToleranceNs) / fixedDeltaNs_;
    if (steps > maxFixedSteps_) {
        // Drop what the cap cannot catch up, so the simulation does not spiral.
        droppedSteps_ += steps - maxFixedSteps_;
        fixedTimeNs_ += (steps - maxFixedSteps_) * fixedDeltaNs_;
        steps = maxFixedSteps_;
    }
    return static_cast<int>(steps);
}

void Time::BeginFixedStep() {
    fixedTimeNs_ += fixedDeltaNs_;
    inFixedStep_ = true;
}

}  // namespace smk
