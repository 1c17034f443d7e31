// The chain of stunt points: frame values, timers at 60 frames per second with a 0.02 s physics
// step, the multiplier's ceiling, banking into the saved state, breaks and bonuses.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/store/MemorySavedStore.h"
#include "stunts/HitPoint.h"
#include "stunts/StuntManager.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
using Type = HitPoint::HitPointType;
// Runs a StuntManager in an engine with an in-memory store and checks how car states become
// points, coins, level points and icons. The fixture registers the store before Make creates the
// manager. Tests then write a Feed into the manager with Apply and run a frame to have it scored,
// or set its timers by hand to bring on a bank or a multiplier step without waiting.
constexpr double kFrame = 1.0 / 60.0;

// The defaults describe a car standing still on the ground, so an empty Feed earns nothing and
// lets the chain run out.
struct Feed {
    float speed = 0.0f;
    bool drifting = false;
    float angle = 0.0f;
    bool onRoad = false;
    bool grounded = true;
    float jump = 0.0f;
};

class StuntManagerTest : public ::testing::Test {
protected:
    StuntManagerTest() : engine({1, false}), store(std::make_shared<MemorySavedStore>()) {
        engine.services().Set<ISavedStore>(store);
    }
    // Saved values a test relies on go into the store before this call, because it already runs
    // one frame. Setting IsActive skips the warm-up; passing false leaves it to run.
    void Make(bool active = true) {
        m = engine.CreateObject("StuntManager")->AddComponent<StuntManager>();
        engine.Frame(kFrame);
        m->IsActive = active;
    }
    // Only writes the fields; nothing is scored until the next engine frame.
    void Apply(const Feed& f) {
        m->Speed = f.speed;
        m->DriftingNow = f.drifting;
        m->DriftAngle = f.angle;
        m->isOnRoad = f.onRoad;
        m->IsGrounded = f.grounded;
        m->JumpHeight = f.jump;
    }
    // Frames until `done` holds (at most `limit`), with the feed applied before each.
    int FramesUntil(const Feed& f, int limit, const std::function<bool()>& done) {
        for (int n = 1; n <= limit; ++n) {
            Apply(f);
            engine.Frame(kFrame);
            if (done()) return n;
        }
        // The limit was reached. Tests that pass a condition that is never true use this to run
        // exactly `limit` frames and ignore the result.
        return -1;
    }
    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
    // Null until Make has run.
    StuntManager* m = nullptr;
};

struct FrameCase {
    const char* name;
    Feed feed;
    int points;
};

class StuntFrameValues : public StuntManagerTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(StuntFrameValues, OneFrameAddsTheRoundedSum) {
    Make();
    Apply(GetParam().feed);
    engine.Frame(kFrame);
    EXPECT_EQ(m->ActualStuntPoints.Get(), GetParam().points);
    // The flag follows the rounded value, so a frame whose sum rounds to 0 does not count as
    // making points.
    EXPECT_EQ(m->IsMakingPoints, GetParam().points != 0);
}

// The two half rows pin rounding to the even neighbour: a height of 2.5 is worth 0.5 and gives 0,
// while 7.5 is worth 1.5 and gives 2. The speed part starts above 200, not at it.
INSTANTIATE_TEST_SUITE_P(
    Frames, StuntFrameValues,
    ::testing::Values(FrameCase{"DriftOnRoad", {100.f, true, 20.f, true, true, 0.f}, 60},
                      FrameCase{"DriftOffRoad", {100.f, true, 20.f, false, true, 0.f}, 0},
                      FrameCase{"Straight300", {300.f, false, 0.f, true, true, 0.f}, 1},
                      FrameCase{"Straight210", {210.f, false, 0.f, true, true, 0.f}, 1},
                      FrameCase{"AtExactly200NoSpeedPart", {200.f, false, 0.f, true, true, 0.f}, 0},
                      FrameCase{"HalfRoundsToEvenZero", {0.f, false, 0.f, true, false, 2.5f}, 0},
                      FrameCase{"OneAndHalfRoundsToTwo", {0.f, false, 0.f, true, false, 7.5f}, 2},
                      FrameCase{"GroundedHeightEarnsNothing", {0.f, false, 0.f, true, true, 40.f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StuntManagerTest, NothingIsScoredDuringTheFirstTwoSeconds) {
    Make(false);
    const Feed drift{100.f, true, 20.f, true, true, 0.f};
    // The drift is fed all through the warm-up, so the 0 points below come from the wait and not
    // from an idle car. The limit of 200 frames is about 3.3 s, and a manager that never turned
    // active would give -1 and fail the check.
    const int frames = FramesUntil(drift, 200, [&] { return m->IsActive; });
    EXPECT_NEAR(frames * kFrame, StuntManager::kWarmUpSeconds, 2 * kFrame);
    EXPECT_EQ(m->ActualStuntPoints.Get(), 0);
}

// The bank is 1234 * 3 = 3702. Coins get it in full on top of the saved 500, making 4202, and
// level points get a hundredth of it, 37.02.
TEST_F(StuntManagerTest, BanksPointsTimesMultiplierIntoCoinsAndLevelPoints) {
    store->SetInt(keys::kCoins, 500);
    Make();
    m->ActualStuntPoints = 1234;
    m->ActualPointMultiplier = 3;
    // Just below zero, so the next frame finds the chain run out and banks it.
    m->RemainingPointTime = -0.01f;
    engine.Frame(kFrame);
    EXPECT_EQ(store->GetInt(keys::kCoins, -1), 500 + 3702);
    EXPECT_FLOAT_EQ(store->GetFloat(keys::kPlayerLevelPoints, -1.f), 37.02f);
    EXPECT_EQ(m->GetPlayerCurrency(), 500 + 3702);
    EXPECT_EQ(m->ActualStuntPoints.Get(), 0);
    EXPECT_EQ(m->ActualPointMultiplier, 1);
    EXPECT_FLOAT_EQ(m->NextMultiplierTime, StuntManager::kMultiplierTimePerStep);
}

TEST_F(StuntManagerTest, IdleTimerBanksAboutThreeSecondsAfterTheLastPoints) {
    Make();
    m->BreakPoints(Type::addInstant, 100);
    // The store starts without a coins key, so the key's appearance marks the frame of the bank.
    const int frames = FramesUntil({}, 600, [&] { return store->HasKey(keys::kCoins); });
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames * kFrame, 3.0, 0.1);
    EXPECT_EQ(store->GetInt(keys::kCoins, -1), 100);
}

TEST_F(StuntManagerTest, MultiplierStepsAfterABankTakeAbout6Point3AndThen12Point5Seconds) {
    Make();
    m->NextMultiplierTime = StuntManager::kMultiplierTimePerStep;  // as a bank leaves it
    // This speed makes 1 point a frame, which keeps the chain alive while the multiplier is timed.
    // The second count starts where the first one stopped, so the two times are separate waits.
    const Feed fast{300.f, false, 0.f, true, true, 0.f};
    const int first = FramesUntil(fast, 2000, [&] { return m->ActualPointMultiplier == 2; });
    const int second = FramesUntil(fast, 2000, [&] { return m->ActualPointMultiplier == 3; });
    EXPECT_NEAR(first * kFrame, 6.3, 0.1);
    EXPECT_NEAR(second * kFrame, 12.5, 0.1);
}

TEST_F(StuntManagerTest, MultiplierNeverPassesTen) {
    Make();
    const Feed fast{300.f, false, 0.f, true, true, 0.f};
    for (int i = 0; i < 40; ++i) {
        // The timer is run out by hand before each frame. Nine steps reach the ceiling of 10, and
        // the rest of the 40 frames try to go past it.
        m->NextMultiplierTime = -1.f;
        Apply(fast);
        engine.Frame(kFrame);
        ASSERT_LE(m->ActualPointMultiplier, StuntManager::kMaxPointMultiplier);
    }
    EXPECT_EQ(m->ActualPointMultiplier, StuntManager::kMaxPointMultiplier);
}

// The coins stay at 777 and the level points key is never written, so not even a bank of 0 reaches
// the store.
TEST_F(StuntManagerTest, ResetLosesTheChainAndBanksNothing) {
    store->SetInt(keys::kCoins, 777);
    Make();
    const Feed drift{100.f, true, 20.f, true, true, 0.f};
    FramesUntil(drift, 10, [] { return false; });
    m->ActualPointMultiplier = 4;
    ASSERT_GT(m->ActualStuntPoints.Get(), 0);
    m->BreakPoints(Type::reset);
    EXPECT_EQ(m->ActualStuntPoints.Get(), 0);
    EXPECT_EQ(m->ActualPointMultiplier, 1);
    FramesUntil({}, 400, [] { return false; });  // the idle timer runs out with nothing to bank
    EXPECT_EQ(store->GetInt(keys::kCoins, -1), 777);
    EXPECT_FALSE(store->HasKey(keys::kPlayerLevelPoints));
}

// The box count goes to the store at the hit, while the 500 points stay in the chain. The reset
// therefore loses the points, leaving no coins key, but the count stays at 3.
TEST_F(StuntManagerTest, MysteryBoxIsStoredAtTheHitEvenWhenTheChainBreaks) {
    store->SetInt(keys::kMisteryBox, 2);
    Make();
    m->BreakPoints(Type::MisteryBox, 500);
    EXPECT_EQ(store->GetInt(keys::kMisteryBox, -1), 3);
    EXPECT_EQ(m->ActualStuntPoints.Get(), 500);
    EXPECT_FLOAT_EQ(m->RemainingPointTime, StuntManager::kPointTime);
    m->BreakPoints(Type::reset);
    FramesUntil({}, 400, [] { return false; });
    EXPECT_EQ(store->GetInt(keys::kMisteryBox, -1), 3);
    EXPECT_FALSE(store->HasKey(keys::kCoins));
}

// One more than the largest int would overflow, so the count has to stay where it is.
TEST_F(StuntManagerTest, AFullBoxCountStaysFullInsteadOfWrapping) {
    store->SetInt(keys::kMisteryBox, std::numeric_limits<int>::max());
    Make();
    m->BreakPoints(Type::MisteryBox, 500);
    EXPECT_EQ(store->GetInt(keys::kMisteryBox, -1), std::numeric_limits<int>::max());
}

TEST_F(StuntManagerTest, AddCountsOnlyInsideARunningChain) {
    Make();
    m->BreakPoints(Type::add, 500);
    EXPECT_EQ(m->ActualStuntPoints.Get(), 0);
    Apply({300.f, false, 0.f, true, true, 0.f});
    engine.Frame(kFrame);
    m->BreakPoints(Type::add, 500);
    // The first bonus found an empty chain and was dropped; the frame at 300 made 1 point, so the
    // second gives 1 + 500.
    EXPECT_EQ(m->ActualStuntPoints.Get(), 501);
    EXPECT_EQ(m->lastIcon, StuntManager::kIconBonus);
}

TEST_F(StuntManagerTest, IconFollowsTheKindOfStunt) {
    Make();
    Apply({100.f, true, 20.f, true, true, 0.f});
    engine.Frame(kFrame);
    EXPECT_EQ(m->lastIcon, StuntManager::kIconDrift);
    Apply({300.f, false, 0.f, true, true, 0.f});
    engine.Frame(kFrame);
    EXPECT_EQ(m->lastIcon, StuntManager::kIconSpeed);
    Apply({0.f, false, 0.f, true, false, 20.f});
    engine.Frame(kFrame);
    EXPECT_EQ(m->lastIcon, StuntManager::kIconAir);
    // The chain still holds points here, but the icon follows the current frame, which earns
    // nothing.
    Apply({});
    engine.Frame(kFrame);
    EXPECT_EQ(m->lastIcon, StuntManager::kIconNone);
}

TEST_F(StuntManagerTest, PublishesPointsMultiplierAndCoins) {
    store->SetInt(keys::kCoins, 42);
    Make();
    m->BreakPoints(Type::addInstant, 250);
    EXPECT_EQ(std::get<long long>(*engine.inspector().Read("stunt.points")), 250);
    EXPECT_EQ(std::get<long long>(*engine.inspector().Read("stunt.multiplier")), 1);
    // Still the saved 42, because the 250 points have not been banked.
    EXPECT_EQ(std::get<long long>(*engine.inspector().Read("stunt.coins")), 42);
}

}  // namespace
}  // namespace smk
