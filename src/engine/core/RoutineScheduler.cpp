/*
 * Drives coroutines that suspend on timed or conditional waits. Start runs a routine up to its
 * first wait, where BeginWait records the wait's kind and target in the shared state; a later pass
 * tests that record and resumes the routine once it is due. BeginWait reads the clock and pass
 * number from tActive, so a resume needs that context set around it. Finish ends a routine and
 * Compact later drops its entry, never while a pass is walking the list.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Ref.h"

namespace smk {

namespace {
// The scheduler whose routine is running; set only while it resumes one (one thread, no locks).
struct ActiveContext {
    RoutineScheduler* scheduler = nullptr;
    const Time* time = nullptr;
    uint64_t pass = 0;
};
thread_local ActiveContext tActive;

// A null token counts as a dead owner: such a routine still runs to its first wait, then a pass
// ends it.
bool OwnerAlive(const RoutineState& s) {
    auto* token = static_cast<const LifeToken*>(s.ownerLife.get());
    return token && token->alive;
}
}  // namespace

void detail::BeginWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    // Resume continues at this handle, so a nested coroutine picks up where it waited without
    // going through the root.
    s->leaf = h;
    s->wait = kind;
    s->until = std::move(until);
    s->waitPass = tActive.pass;
    if (tActive.time) {
        s->waitFrame = tActive.time->frameCount();
        int64_t base = kind == WaitKind::Realtime ? tActive.time->unscaledTimeNs() : tActive.time->timeNs();
        // At 2,000,000,000 ns a wait of 0.5 s targets 2,500,000,000, and the 1000 ns tolerance
        // makes it ready from 2,499,999,000.
        s->targetNs = base + Time::ToNanoseconds(seconds);
    }
}

RoutineScheduler::~RoutineScheduler() {
    // Destroying the frames runs the routines' destructors; nothing may be resumed from here on.
    auto all = std::move(routines_);
    all.clear();
}

RoutineHandle RoutineScheduler::Start(const void* owner, std::shared_ptr<void> ownerLife, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->ownerLife = std::move(ownerLife);
    state->leaf = routine.handle();
    state->root = std::move(routine);
    state->root.handle().promise().state = state.get();
    routines_.push_back(state);
    // A routine started from inside a pass waits for a later pass, like one started from Update.
    uint64_t pass = passDepth_ > 0 ? pass_ : 0;
    // Passes are numbered from 2, so the stamp 0 of a start outside a pass matches none of them.
    // Saving the context lets a routine start another and then go on with its own.
    ActiveContext saved = tActive;
    tActive = {this, &time_, pass};
    Resume(*state);
    tActive = saved;
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    // A routine stopped while running was only marked, since its frames were in use; now that it
    // is suspended they can be freed.
    if (s.finished || s.stopped) Finish(s);
}

// Callers hold their own shared_ptr to the state, because Compact may erase the list's copy before
// this returns.
void RoutineScheduler::Finish(RoutineState& s) {
    if (s.root.Valid() && s.root.handle().promise().error) {
        try {
            std::rethrow_exception(s.root.handle().promise().error);
        } catch (const std::exception& e) {
            log_.Error(std::string("A timed routine failed: ") + e.what());
        } catch (...) {
            log_.Error("A timed routine failed");
        }
    }
    // Set before the frames go, so a destructor that calls Stop on this routine returns early.
    s.finished = true;
    if (!s.running) s.root = Routine();  // frees the frames (the nested ones with it)
    dirty_ = true;
    Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.Lock();
    if (!s || s->finished) return;
    s->stopped = true;
    if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAll(const void* owner) {
    // Copy: destroying a frame may run code that starts or stops routines.
    auto snapshot = routines_;
    for (auto& s : snapshot) {
        if (s->owner != owner || s->finished) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

int RoutineScheduler::CountFor(const void* owner) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [owner](const auto& s) {
        return s->owner == owner && !s->finished && !s->stopped;
    }));
}

int RoutineScheduler::Count() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                          [](const auto& s) { return !s->finished && !s->stopped; }));
}

bool RoutineScheduler::ReadyOnFrame(const RoutineState& s) const {
    // Every frame wait lasts at least until the next frame, like a wait begun in Update.
    if (time_.frameCount() <= s.waitFrame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::Seconds: return time_.timeNs() + Time::kToleranceNs >= s.targetNs;
        case WaitKind::Realtime: return time_.unscaledTimeNs() + Time::kToleranceNs >= s.targetNs;
        case WaitKind::Until: return !s.until || s.until();
        default: return false;
    }
}

bool RoutineScheduler::ReadyAtEndOfFrame(const RoutineState& s) const { return s.wait == WaitKind::EndOfFrame; }
bool RoutineScheduler::ReadyOnFixed(const RoutineState& s) const { return s.wait == WaitKind::FixedUpdate; }

void RoutineScheduler::RunFramePass() { RunPass(&RoutineScheduler::ReadyOnFrame); }
void RoutineScheduler::RunEndOfFramePass() { RunPass(&RoutineScheduler::ReadyAtEndOfFrame); }
void RoutineScheduler::RunFixedPass() { RunPass(&RoutineScheduler::ReadyOnFixed); }

void RoutineScheduler::RunPass(bool (RoutineScheduler::*ready)(const RoutineState&) const) {
    const uint64_t pass = ++pass_;
    ++passDepth_;
    ActiveContext saved = tActive;
    tActive = {this, &time_, pass};
    // Routines started during this pass are appended and skipped by the size bound and stamp.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        // The copy keeps the state alive even if the resumed routine starts another and the list
        // reallocates.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopped || s->running) continue;
        if (s->waitPass == pass) continue;
        // Tested before readiness, so a dead owner's routine ends whatever it is waiting for.
        if (!OwnerAlive(*s)) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        if (!(this->*ready)(*s)) continue;
        Resume(*s);
    }
    tActive = saved;
    --passDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    // Erasing shifts later entries, which would make a pass skip some. dirty_ stays set, so the
    // outermost pass erases them when it ends.
    if (passDepth_ > 0 || !dirty_) return;
    std::erase_if(routines_, [](const auto& s) { return s->finished && !s->running; });
    dirty_ = false;
}

}  // namespace smk
