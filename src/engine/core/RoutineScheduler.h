#pragma once
// Runs the timed routines of every component, pass by pass, in the order they were started.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace smk {

class Log;
class Time;

class RoutineScheduler {
public:
    RoutineScheduler(Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. `ownerLife` is the owner's life token: a
    // routine whose owner is gone never resumes.
    RoutineHandle Start(const void* owner, std::shared_ptr<void> ownerLife, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    int CountFor(const void* owner) const;
    int Count() const;

    // The passes of a frame.
    void RunFramePass();       // after Update: frame, seconds, realtime and condition waits
    void RunEndOfFramePass();  // after rendering
    void RunFixedPass();       // after each fixed step's physics

private:
    void RunPass(bool (RoutineScheduler::*ready)(const RoutineState&) const);
    bool ReadyOnFrame(const RoutineState& s) const;
    bool ReadyAtEndOfFrame(const RoutineState& s) const;
    bool ReadyOnFixed(const RoutineState& s) const;
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    void Compact();

    Time& time_;
    Log& log_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    uint64_t pass_ = 1;
    int passDepth_ = 0;
    bool dirty_ = false;
    friend void detail::BeginWait(Routine::Handle, WaitKind, double, std::function<bool()>);
};

}  // namespace smk
