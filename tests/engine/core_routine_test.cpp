// Timed routines: waits by game time, frames, end of frame, fixed steps and conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace smk {
namespace {

constexpr double kFrame60 = 1.0 / 60.0;

class Host : public Component {};

// Members are initialised in the order declared, so the engine must stay first: `obj` is made from
// it and `host` from `obj`.
struct Fixture {
    Engine engine{EngineOptions{1, false}};
    GameObject* obj = engine.CreateObject("Host");
    Host* host = obj->AddComponent<Host>();
};

// A coroutine keeps reference parameters as references, so `endFrame` and the engine must outlive
// the routine, not just the call that starts it.
Routine WaitThenMark(double seconds, int& endFrame, Engine& e) {
    co_await WaitForSeconds(seconds);
    endFrame = e.time().frameCount();
}

TEST(Routines, HalfSecondWaitEndsOnTheFrameThatCrossesIt) {
    // (frame length, expected end frame): the first frame whose summed time reaches 0.5 s.
    struct Case { double dt; int frame; };
    // For 0.07 s, seven frames make 0.49 and the eighth 0.56, so the wait ends on 8; for 0.3 s the
    // second frame makes 0.6. Lengths that meet 0.5 exactly on paper, such as 30 frames of 1/60,
    // must not slip a frame through rounding.
    for (Case c : {Case{kFrame60, 30}, Case{1.0 / 30, 15}, Case{0.1, 5}, Case{0.3, 2}, Case{0.07, 8}}) {
        Fixture f;
        int end = -1;
        f.host->StartRoutine(WaitThenMark(0.5, end, f.engine));
        f.engine.Step(40, c.dt);
        EXPECT_EQ(end, c.frame) << "dt " << c.dt;
    }
}

TEST(Routines, UnevenFramesAndTimeScale) {
    Fixture f;
    int end = -1;
    f.host->StartRoutine(WaitThenMark(0.5, end, f.engine));
    // Changed after the wait has begun, and it still counts: unscaled time would pass 0.5 s on the
    // third frame (0.2, 0.3, 0.6), scaled time does so on the fifth.
    f.engine.time().SetTimeScale(0.5f);
    for (double dt : {0.2, 0.1, 0.3, 0.2, 0.4, 0.2}) f.engine.Frame(dt);  // scaled sums: .1 .15 .3 .4 .6
    EXPECT_EQ(end, 5);
}

Routine Sequence(std::vector<std::string>& log, Engine& e) {
    log.push_back("begin@" + std::to_string(e.time().frameCount()));
    co_await WaitForFrame();
    log.push_back("frame@" + std::to_string(e.time().frameCount()));
    co_await WaitForEndOfFrame();
    log.push_back("end@" + std::to_string(e.time().frameCount()));
    co_await WaitForFixedUpdate();
    log.push_back("fixed@" + std::to_string(e.time().frameCount()));
    int n = 0;
    // `n` lives in the coroutine's own frame, so the captured reference stays valid across the
    // wait. The third call returns true; with "fixed@2" behind it, "until@5" fits one call a frame
    // in frames 3, 4 and 5.
    co_await WaitUntil([&n] { return ++n >= 3; });
    log.push_back("until@" + std::to_string(e.time().frameCount()));
}

TEST(Routines, StartRunsToFirstWaitAndEachWaitResumesInItsPass) {
    Fixture f;
    std::vector<std::string> log;
    f.host->StartRoutine(Sequence(log, f.engine));
    // StartRoutine runs the body at once up to its first co_await, so this entry is there before
    // any frame.
    ASSERT_EQ(log, (std::vector<std::string>{"begin@0"}));
    f.engine.Step(8, 0.02);  // one fixed step per frame
    EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "frame@1", "end@1", "fixed@2", "until@5"}));
}

class Chain : public Component {
public:
    std::vector<int> frames;
    Routine Outer() {
        frames.push_back(engine().time().frameCount());
        co_await Inner();
        frames.push_back(engine().time().frameCount());
    }
    Routine Inner() {
        co_await WaitForFrame();
        frames.push_back(engine().time().frameCount());
        co_await WaitForFrame();
    }
};

TEST(Routines, NestedRoutineRunsInsideTheOuterOne) {
    Engine engine({1, false});
    auto* c = engine.CreateObject("C")->AddComponent<Chain>();
    c->StartRoutine(c->Outer());
    engine.Step(4, kFrame60);
    // Outer notes frame 0 and enters Inner at once. Inner notes frame 1, waits once more and ends
    // in frame 2, where Outer goes on in the same frame. A later last number would mean that the
    // return from a nested routine costs a frame.
    EXPECT_EQ(c->frames, (std::vector<int>{0, 1, 2}));
}

class Counter : public Component {
public:
    int ticks = 0;
    // Has no end of its own: it runs until it is stopped or its object is deactivated or
    // destroyed.
    Routine Tick() {
        for (;;) {
            co_await WaitForSeconds(0.1);
            ++ticks;
        }
    }
};

TEST(Routines, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Obj");
    auto* c = obj->AddComponent<Counter>();
    c->StartRoutine(c->Tick());
    c->SetEnabled(false);
    engine.StepSeconds(0.55, 0.05);
    // Ticks fall at 0.1, 0.2, 0.3, 0.4 and 0.5 s, and the sixth would be due at 0.6 s. All five
    // come while the component is disabled.
    EXPECT_EQ(c->ticks, 5);
    obj->SetActive(false);
    // Activating the object again does not bring its routines back, so the count stays at 5
    // through another 0.5 s.
    obj->SetActive(true);
    engine.StepSeconds(0.5, 0.05);
    EXPECT_EQ(c->ticks, 5);
    EXPECT_EQ(engine.routines().CountFor(c), 0);
    // and an inactive object cannot start one
    obj->SetActive(false);
    EXPECT_FALSE(c->StartRoutine(c->Tick()).Running());
}

TEST(Routines, DestructionWhileWaitingEndsTheRoutineSafely) {
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Obj");
    auto* c = obj->AddComponent<Counter>();
    RoutineHandle h = c->StartRoutine(c->Tick());
    // Stops between the tick at 0.1 s and the one due at 0.2 s, so the object is destroyed while
    // its routine is suspended. The handle outlives the routine and must then read as not running.
    engine.StepSeconds(0.15, 0.05);
    EXPECT_TRUE(h.Running());
    engine.Destroy(obj);
    engine.StepSeconds(0.5, 0.05);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(engine.routines().Count(), 0);
}

TEST(Routines, StopOneAndStopAll) {
    Engine engine({1, false});
    auto* c = engine.CreateObject("Obj")->AddComponent<Counter>();
    RoutineHandle a = c->StartRoutine(c->Tick());
    RoutineHandle b = c->StartRoutine(c->Tick());
    engine.StepSeconds(0.15, 0.05);
    // The two handles stand for separate runs of the same coroutine, so stopping one leaves the
    // other. Both stops show in Running() at once, without a frame in between.
    c->StopRoutine(a);
    EXPECT_FALSE(a.Running());
    EXPECT_TRUE(b.Running());
    c->StopAllRoutines();
    EXPECT_FALSE(b.Running());
}

class SelfStopper : public Component {
public:
    int after = 0;
    Routine Run() {
        co_await WaitForFrame();
        // Called from inside the routine that it stops, so the coroutine can't be torn down on the
        // spot: its body is still running.
        StopAllRoutines();
        co_await WaitForFrame();  // the stop takes effect at this wait
        ++after;
    }
};

TEST(Routines, ARoutineMayStopItself) {
    Engine engine({1, false});
    auto* s = engine.CreateObject("S")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    engine.Step(5, kFrame60);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(engine.routines().Count(), 0);
}

class Spawner : public Component {
public:
    std::vector<int> order;
    Routine First() {
        co_await WaitForFrame();
        order.push_back(1);
        StartRoutine(Second());  // started inside the pass: its wait is looked at from the next pass
    }
    Routine Second() {
        order.push_back(2);
        co_await WaitUntil([] { return true; });
        order.push_back(engine().time().frameCount());
    }
};

TEST(Routines, RoutineStartedDuringAPassWaitsForTheNextPass) {
    Engine engine({1, false});
    auto* s = engine.CreateObject("S")->AddComponent<Spawner>();
    s->StartRoutine(s->First());
    engine.Step(3, kFrame60);
    // The first two entries are markers, the last is a frame number. Second starts in frame 1 with
    // a condition that is already true, yet resumes in frame 2; a look in the same pass would give
    // {1, 2, 1}.
    EXPECT_EQ(s->order, (std::vector<int>{1, 2, 2}));
}

Routine Thrower() {
    // Waits first, so that the exception comes out of a resume inside the engine's frame and not
    // out of StartRoutine.
    co_await WaitForFrame();
    throw std::runtime_error("boom");
}

TEST(Routines, AFailingRoutineIsLoggedAndEnded) {
    Fixture f;
    f.host->StartRoutine(Thrower());
    f.engine.Step(2, kFrame60);
    // The exception doesn't leave Step: its text goes to the log, the routine is dropped, and the
    // second frame runs without it.
    EXPECT_TRUE(f.engine.log().Contains("boom"));
    EXPECT_EQ(f.engine.routines().Count(), 0);
}

}  // namespace
}  // namespace smk
