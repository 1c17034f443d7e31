// The weather clock: one per run, a step per minute of game time, the wrap after an hour, manual
// moves that drop their excess, and the slot stored beside each minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemorySavedStore.h"
#include "environment/WeatherTimer.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
constexpr double kFrame = 0.1;

struct ClockScene {
    Engine engine{EngineOptions{1, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    std::vector<std::string> log;
    ClockScene() {
        engine.services().Set<ISavedStore>(store);
        // The line arrives as a view, so it is copied into a string to last beyond the call.
        engine.log().AddSink([this](LogLevel, std::string_view l) { log.emplace_back(l); });
    }
    WeatherTimer* Clock(int startMinute) {
        // Stored before the clock exists, because the clock reads its minute when it starts. The
        // step below gives it the chance to do so.
        store->SetInt(keys::kWeatherTime, startMinute);
        auto* t = engine.CreateObject("WeatherTimer")->AddComponent<WeatherTimer>();
        engine.Step(1, kFrame);
        return t;
    }
    // A frame is 0.1 s, so a minute is 600 frames. The 0.5 rounds to the nearest whole frame.
    void Minutes(double m) { engine.Step(static_cast<int>(m * 60.0 / kFrame + 0.5), kFrame); }
    // The default of -1 tells a minute that was never stored from a stored 0.
    int minute() const { return store->GetInt(keys::kWeatherTime, -1); }
    int slot() const { return store->GetInt(keys::kWeather, -1); }
};

TEST(WeatherTimer, ReadsTheStoredMinuteAndStepsOncePerMinuteOfGameTime) {
    ClockScene s;
    WeatherTimer* t = s.Clock(12);
    EXPECT_EQ(t->time, 12);
    int minutes = 0;
    t->reviewTimer.Subscribe([&] { ++minutes; });
    // 54 s have passed here and 66 s after the next wait, so exactly one whole minute falls
    // between the two checks.
    s.Minutes(0.9);
    EXPECT_EQ(t->time, 12) << "no step before a whole minute";
    s.Minutes(0.2);
    EXPECT_EQ(t->time, 13);
    EXPECT_EQ(s.minute(), 13);
    // The slot is the minute divided by ten without its remainder: 13 gives 1.
    EXPECT_EQ(s.slot(), 1);
    EXPECT_EQ(minutes, 1) << "the review prompt hears every minute";
    EXPECT_NE(std::find(s.log.begin(), s.log.end(), WeatherTimer::kMinuteLogLine), s.log.end());
}

TEST(WeatherTimer, StoppedGameTimeStopsTheClock) {
    ClockScene s;
    WeatherTimer* t = s.Clock(5);
    // The frames still run below, 1800 of them, but none adds game time. The clock therefore
    // counts scaled time and not frames.
    s.engine.time().SetTimeScale(0.0f);
    s.Minutes(3);
    EXPECT_EQ(t->time, 5);
}

TEST(WeatherTimer, WrapsAfterTheLastMinuteOfTheHour) {
    ClockScene s;
    WeatherTimer* t = s.Clock(59);
    int minutes = 0;
    t->reviewTimer.Subscribe([&] { ++minutes; });
    // A little over a minute, 60.6 s, so rounding in the summed frame times cannot leave the step
    // just short, and a second step is still far off.
    s.Minutes(1.01);
    EXPECT_EQ(s.minute(), 0);
    EXPECT_EQ(s.slot(), 0);
    EXPECT_EQ(minutes, 1) << "the wrapping minute counts for the review prompt too";
}

TEST(WeatherTimer, TheSlotChangesEveryTenMinutes) {
    struct Case {
        int minute, slot;
    };
    // The pairs 9 and 10, and 29 and 30, lie on either side of a change. 59 is the last minute and
    // still belongs to slot 5.
    for (Case c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{29, 2}, Case{30, 3}, Case{50, 5}, Case{59, 5}}) {
        ClockScene s;
        WeatherTimer* t = s.Clock(0);
        // The clock starts at 0, so the amount moved is also the minute reached. Moving by 0 must
        // still leave slot 0 in the store, as a missing one would read -1.
        t->IncreaseTimeManually(c.minute);
        EXPECT_EQ(s.minute(), c.minute);
        EXPECT_EQ(s.slot(), c.slot) << "minute " << c.minute;
    }
}

TEST(WeatherTimer, AManualMovePastTheHourDropsTheExcess) {
    struct Case {
        int from, by, minute;
    };
    // 50 + 15 gives 0 and not 5: what goes past the hour is lost. 50 + 9 stops at 59, the last
    // minute that does not wrap, and 50 + 10 lands exactly on the hour and gives 0.
    for (Case c : {Case{50, 15, 0}, Case{50, 9, 59}, Case{50, 10, 0}, Case{0, 60, 0}, Case{20, 5, 25}}) {
        ClockScene s;
        WeatherTimer* t = s.Clock(c.from);
        t->IncreaseTimeManually(c.by);
        EXPECT_EQ(t->time, c.minute) << c.from << " + " << c.by;
        EXPECT_EQ(s.minute(), c.minute);
        EXPECT_EQ(s.slot(), c.minute / 10);
    }
}

TEST(WeatherTimer, ASecondClockGoesAwayAndTheFirstSurvivesSceneLoads) {
    ClockScene s;
    // Both scenes bring a clock of their own, so loading B puts a second one beside the clock that
    // came with A.
    s.engine.scenes().Register("A", 0, [](Engine& e) { e.CreateObject("WeatherTimer")->AddComponent<WeatherTimer>(); });
    s.engine.scenes().Register("B", 1, [](Engine& e) { e.CreateObject("WeatherTimer")->AddComponent<WeatherTimer>(); });
    s.engine.scenes().LoadScene("A");
    s.engine.Step(2, kFrame);
    WeatherTimer* first = WeatherTimer::Instance;
    ASSERT_NE(first, nullptr);
    // The move also writes 7 to the store, where a new clock would read it. The pointer comparison
    // below is therefore what shows that the first clock survived; the minute alone would not.
    first->IncreaseTimeManually(7);
    s.engine.scenes().LoadScene("B");
    s.engine.Step(2, kFrame);
    EXPECT_EQ(WeatherTimer::Instance, first);
    EXPECT_EQ(WeatherTimer::Instance->time, 7);
    s.Minutes(1.01);
    EXPECT_EQ(s.minute(), 8) << "one clock steps, not two";
}

}  // namespace
}  // namespace smk
