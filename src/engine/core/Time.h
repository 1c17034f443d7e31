#pragma once
// One clock for frame time and fixed steps. Time is kept in whole nanoseconds so that frame
// times add up exactly and a run with the same inputs is the same run on every machine.
#include <cstdint>

namespace smk {

class Time {
public:
    static constexpr double kDefaultFixedDelta = 0.02;
    static constexpr double kDefaultMaximumDelta = 1.0 / 3.0;
    static constexpr int kDefaultMaxFixedStepsPerFrame = 16;
    // Frame lengths such as 1/30 s are not whole nanoseconds; comparisons of time points allow
    // this much so that 30 such frames make one second, as a player would count them.
    static constexpr int64_t kToleranceNs = 1000;

    // The frame's scaled time step; inside a fixed step it is the fixed step length.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(ToSeconds(deltaNs_)); }
    float unscaledDeltaTime() const { return static_cast<float>(ToSeconds(unscaledDeltaNs_)); }
    float smoothDeltaTime() const { return smoothDelta_; }
    // Scaled game time since the engine started; inside a fixed step the fixed-step time.
    double time() const { return inFixedStep_ ? fixedTime() : ToSeconds(timeNs_); }
    double unscaledTime() const { return ToSeconds(unscaledTimeNs_); }
    double fixedTime() const { return ToSeconds(fixedTimeNs_); }
    float fixedDeltaTime() const { return static_cast<float>(ToSeconds(fixedDeltaNs_)); }
    float timeScale() const { return timeScale_; }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    float maximumDeltaTime() const { return static_cast<float>(ToSeconds(maxDeltaNs_)); }
    int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
    // Fixed steps that were dropped because a frame needed more than the catch-up cap.
    int64_t droppedFixedSteps() const { return droppedSteps_; }

    void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    void SetFixedDeltaTime(double seconds);
    void SetMaximumDeltaTime(double seconds);
    void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps < 1 ? 1 : steps; }

    int64_t timeNs() const { return timeNs_; }
    int64_t unscaledTimeNs() const { return unscaledTimeNs_; }
    int64_t fixedTimeNs() const { return fixedTimeNs_; }
    int64_t fixedDeltaNs() const { return fixedDeltaNs_; }

    static int64_t ToNanoseconds(double seconds);
    static double ToSeconds(int64_t ns) { return static_cast<double>(ns) * 1e-9; }

    // ---- driven by the engine ----
    // Starts a frame of the given real length; returns how many fixed steps it needs.
    int BeginFrame(double unscaledSeconds);
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

private:
    int64_t deltaNs_ = 0;
    int64_t unscaledDeltaNs_ = 0;
    int64_t timeNs_ = 0;
    int64_t unscaledTimeNs_ = 0;
    int64_t fixedTimeNs_ = 0;
    int64_t fixedDeltaNs_ = ToNanoseconds(kDefaultFixedDelta);
    int64_t maxDeltaNs_ = ToNanoseconds(kDefaultMaximumDelta);
    int64_t droppedSteps_ = 0;
    float timeScale_ = 1.f;
    float smoothDelta_ = 0.f;
    int frameCount_ = 0;
    int maxFixedSteps_ = kDefaultMaxFixedStepsPerFrame;
    bool inFixedStep_ = false;
};

}  // namespace smk
