// Typed events, the clock and its fixed steps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace smk {
namespace {

// Invoke(1) reaches only the first callback, which removes itself and `second` and adds a new
// subscriber that is not called until Invoke(2). Count() is then 1: just the late one is left.
TEST(Events, UnsubscribeAndSubscribeDuringTheCall) {
    Event<int> ev;
    std::vector<std::string> calls;
    Event<int>::Id second = 0;
    // The ids are captured by reference and read when the callback runs, so `first` and `second`
    // are both filled in by then. The body also goes on using its captures after unsubscribing
    // itself, so the event has to keep a running callback alive until it returns.
    Event<int>::Id first = ev.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        ev.Unsubscribe(first);   // itself
        ev.Unsubscribe(second);  // one not yet called this time
        ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = ev.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "late2"}));
    EXPECT_EQ(ev.Count(), 1);
}

TEST(Events, OwnerDestroyedInsideACallback) {
    auto ev = std::make_unique<Event<>>();
    int after = 0;
    // Destroys the event while its own Invoke is on the stack. The next subscriber is still
    // expected to run, so Invoke has to walk something that outlives the Event object.
    ev->Subscribe([&] { ev.reset(); });
    ev->Subscribe([&] { ++after; });
    ev->Invoke();  // must not touch freed memory (the ASan run checks)
    EXPECT_EQ(after, 1);
}

class StepCounter : public Component {
public:
    int fixed = 0, updates = 0;
    float fixedDt = 0;
    void FixedUpdate() override {
        ++fixed;
        // Read inside a fixed step, deltaTime() has to give the fixed step length, whatever the
        // length of the frame around it.
        fixedDt = engine().time().deltaTime();
    }
    void Update() override { ++updates; }
};

TEST(Clock, FixedStepsComeFromOneAccumulator) {
    struct Case { double dt; int frames; int fixed; };
    // 60 fps for 1 s gives 50 steps of 0.02 s; 30 fps the same; 100 fps too.
    for (Case c : {Case{1.0 / 60, 60, 50}, Case{1.0 / 30, 30, 50}, Case{0.01, 100, 50}, Case{0.05, 20, 50}}) {
        Engine engine({1, false});
        auto* s = engine.CreateObject("S")->AddComponent<StepCounter>();
        // A frame of no length still runs Update once, hence the `frames + 1` below, but adds
        // nothing to the fixed step accumulator.
        engine.Frame(0);  // Start
        engine.Step(c.frames, c.dt);
        EXPECT_EQ(s->fixed, c.fixed) << c.dt;
        EXPECT_EQ(s->updates, c.frames + 1);
        EXPECT_FLOAT_EQ(s->fixedDt, 0.02f);
    }
}

TEST(Clock, LongFrameIsCappedAndCatchUpIsBounded) {
    Engine engine({1, false});
    auto* s = engine.CreateObject("S")->AddComponent<StepCounter>();
    engine.Frame(0);
    engine.Frame(5.0);  // a hitch: capped to the maximum frame time
    EXPECT_NEAR(engine.time().time(), Time::kDefaultMaximumDelta, 1e-6);
    EXPECT_LE(s->fixed, engine.time().maxFixedStepsPerFrame());
    engine.time().SetMaxFixedStepsPerFrame(4);
    int before = s->fixed;
    engine.Frame(0.3);
    // 0.3 s would hold 15 steps of 0.02 s. With the limit at 4 only four run, and steps left over
    // are counted as dropped instead of being carried on without bound.
    EXPECT_EQ(s->fixed - before, 4);
    EXPECT_GT(engine.time().droppedFixedSteps(), 0);
}

TEST(Clock, TimeScaleZeroStopsGameTimeNotFrames) {
    Engine engine({1, false});
    engine.time().SetTimeScale(0.f);
    engine.Step(10, 0.1);
    EXPECT_EQ(engine.time().frameCount(), 10);
    EXPECT_EQ(engine.time().time(), 0.0);
    // Ten frames of 0.1 s still add up to 1 s of unscaled time, while scaled time stays at exactly
    // zero.
    EXPECT_NEAR(engine.time().unscaledTime(), 1.0, 1e-9);
}

TEST(Scenes, LoadByNameAndIndexReplacesObjectsButKeepsPersistentOnes) {
    Engine engine({1, false});
    int built = 0;
    engine.scenes().Register("Boot", 0, [&](Engine& e) { e.CreateObject("BootThing"); ++built; });
    engine.scenes().Register("Drive", 2, [&](Engine& e) { e.CreateObject("Road"); ++built; });
    engine.scenes().LoadScene("Boot");
    engine.Frame(0.02);
    ASSERT_NE(engine.Find("BootThing"), nullptr);
    GameObject* clock = engine.CreateObject("WeatherClock");
    engine.DontDestroyOnLoad(clock);
    // The number is the index given to Register, not a position in the list: 2 finds "Drive"
    // although only two scenes are registered.
    EXPECT_TRUE(engine.scenes().LoadScene(2));
    EXPECT_NE(engine.Find("BootThing"), nullptr);  // the load happens at the end of the frame
    engine.Frame(0.02);
    EXPECT_EQ(engine.Find("BootThing"), nullptr);
    EXPECT_NE(engine.Find("Road"), nullptr);
    EXPECT_NE(engine.Find("WeatherClock"), nullptr);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Drive");
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 2);
    // An unknown name is reported by the return value and a log line, and nothing is thrown.
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(engine.log().Contains("No scene named Nowhere"));
}

TEST(Scenes, BackgroundLoadCompletesOnALaterFrameAndCanBeHeld) {
    Engine engine({1, false});
    engine.scenes().Register("Menu", 1, [](Engine& e) { e.CreateObject("MenuRoot"); });
    auto op = engine.scenes().LoadSceneAsync("Menu");
    // Set before the first frame, so the load can't complete early. While held it stays at
    // progress 0.9 with isDone false, and the scene's build function has not run.
    op->allowSceneActivation = false;
    engine.Step(3, 0.02);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(engine.Find("MenuRoot"), nullptr);
    op->allowSceneActivation = true;
    engine.Frame(0.02);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(engine.Find("MenuRoot"), nullptr);
}

TEST(Quit, RaisesTheQuittingEventOnce) {
    int raised = 0;
    {
        Engine engine({1, false});
        engine.applicationQuitting.Subscribe([&] { ++raised; });
        engine.Quit();
        EXPECT_TRUE(engine.quitRequested());
    }
    // Checked after the inner scope has destroyed the engine, so a second raise from the teardown
    // would be counted too. `raised` lives outside that scope because the handler writes to it.
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace smk
