#pragma once
// Timed routines: C++20 coroutines that belong to a component and wait for game time, a frame,
// the end of the frame, the next fixed step or a condition.
//
//   Routine Fade() {
//       co_await WaitForSeconds(0.5f);
//       co_await FadeStep();          // a nested routine runs to its end inside this one
//   }
//   StartRoutine(Fade());
//
// Starting a routine runs its body at once up to its first wait. A wait that begins during a pass
// of the scheduler is first looked at on a later pass, so a routine never runs twice in one pass.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/CoroutineSupport.h"

namespace smk {

struct RoutineState;

enum class WaitKind : uint8_t {
    None,         // running, or ready at the next frame pass
    Frame,        // the next frame's routine pass
    Seconds,      // scaled game time reaches the target
    Realtime,     // unscaled time reaches the target
    Until,        // a condition holds, looked at every frame pass
    EndOfFrame,   // after rendering, this frame
    FixedUpdate,  // after the next fixed step
};

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        co::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        co::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from another runs it to its end as part of the outer one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    co::coroutine_handle<> await_suspend(co::coroutine_handle<P> outer) noexcept;
    void await_resume();

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Shared by a running routine and the handles given to its owner.
struct RoutineState {
    Routine root;
    Routine::Handle leaf;  // the innermost routine, resumed next
    const void* owner = nullptr;
    std::shared_ptr<void> ownerLife;  // the owner's life token, as an opaque handle
    WaitKind wait = WaitKind::None;
    int64_t targetNs = 0;
    std::function<bool()> until;
    uint64_t waitPass = 0;  // the scheduler pass during which the wait began
    int waitFrame = 0;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

// What StartRoutine returns; used to stop that routine. Empty once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Running() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }
    void Reset() { state_.reset(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// ---- the waits ----
namespace detail {
// Records the wait on the routine's state; the scheduler resumes the leaf when it is over.
void BeginWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until);
}

template <WaitKind Kind>
struct WaitAwaiter {
    double seconds = 0.0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::BeginWait(h, Kind, seconds, std::move(until)); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter<WaitKind::Seconds> WaitForSeconds(double s) { return {s, {}}; }
inline WaitAwaiter<WaitKind::Realtime> WaitForSecondsRealtime(double s) { return {s, {}}; }
inline WaitAwaiter<WaitKind::Frame> WaitForFrame() { return {}; }
inline WaitAwaiter<WaitKind::EndOfFrame> WaitForEndOfFrame() { return {}; }
inline WaitAwaiter<WaitKind::FixedUpdate> WaitForFixedUpdate() { return {}; }
inline WaitAwaiter<WaitKind::Until> WaitUntil(std::function<bool()> pred) { return {0.0, std::move(pred)}; }
inline WaitAwaiter<WaitKind::Until> WaitWhile(std::function<bool()> pred) {
    return {0.0, [p = std::move(pred)] { return !p(); }};
}

// ---- inline parts of Routine ----
inline co::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return co::noop_coroutine();
}

template <class P>
co::coroutine_handle<> Routine::await_suspend(co::coroutine_handle<P> outer) noexcept {
    auto& inner = handle_.promise();
    inner.state = outer.promise().state;
    inner.continuation = outer;
    if (inner.state) inner.state->leaf = handle_;
    return handle_;
}

inline void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

}  // namespace smk
