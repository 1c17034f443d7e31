#pragma once
// Holds the game to its target frame rate: after each frame it sleeps away what is left of the
// frame's share of a second. A target of 0 or below means as fast as the screen allows.
#include <chrono>

namespace smk {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Time since the last call, in seconds (0 on the first call); sleeps first when a target is set.
    double EndFrame(int targetFps);
    // How long to sleep when `elapsed` of a frame at `targetFps` has passed (zero when late).
    static Clock::duration Remaining(Clock::duration elapsed, int targetFps);

private:
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace smk
