/*
 * Paces frames by sleeping until the target frame time has passed since the previous EndFrame,
 * then returns the measured time.
 */
#include "desktop/FrameLimiter.h"

#include <thread>

namespace smk {

FrameLimiter::Clock::duration FrameLimiter::Remaining(Clock::duration elapsed, int targetFps) {
    if (targetFps <= 0) return Clock::duration::zero();
    // At 60 a frame lasts about 16.7 ms, so 10 ms elapsed leaves about 6.7.
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    return elapsed < frame ? frame - elapsed : Clock::duration::zero();
}

double FrameLimiter::EndFrame(int targetFps) {
    if (!started_) {
        started_ = true;
        last_ = Clock::now();
        return 0.0;
    }
    const auto wait = Remaining(Clock::now() - last_, targetFps);
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
    // Read again so the result includes the sleep and any oversleep.
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace smk
