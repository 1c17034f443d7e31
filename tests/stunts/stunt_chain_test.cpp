// The chain's rule on its own, with no engine: what it tells its listeners (the HUD, the sounds,
// the bank) and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "stunts/StuntChain.h"

namespace smk {
namespace {

// Feeds a StuntChain fixed car states and checks its points, its multiplier and the events it
// raises. ChainFixture subscribes before any frame runs and writes what it hears into Heard, which
// the tests read after calling Take or Frames. A simulated frame scores first and then steps the
// multiplier, both by 0.02 s, so 300 frames stand for 6 s.
constexpr float kStep = 0.02f;
const StuntFrame::CarState kIdle{};
const StuntFrame::CarState kRoadDrift{100.0f, true, 20.0f, true, true, 0.0f};  // 60 points a frame

struct Heard {
    std::vector<std::pair<int, bool>> banks;
    std::vector<bool> breaks;
    int bonuses = 0;
    int raises = 0;
    int pointFrames = 0;
};

struct ChainFixture {
    std::vector<std::string> warnings;
    // Declared after warnings, which its callback fills, so the list is built before the chain and
    // outlives it.
    StuntChain chain{[this](std::string_view w) { warnings.emplace_back(w); }};
    Heard heard;
    ChainFixture() {
        chain.banked.Subscribe([this](int v, bool had) { heard.banks.emplace_back(v, had); });
        chain.broken.Subscribe([this](bool had) { heard.breaks.push_back(had); });
        chain.bonusTaken.Subscribe([this](HitPoint::HitPointType) { ++heard.bonuses; });
        chain.multiplierRaised.Subscribe([this] { ++heard.raises; });
        chain.pointsMade.Subscribe([this](float) { ++heard.pointFrames; });
    }
    void Frames(const StuntFrame::CarState& car, int n, bool trailer = false) {
        for (int i = 0; i < n; ++i) {
            chain.Score(car, kStep, trailer);
            chain.StepMultiplier(kStep);
        }
    }
};

// The 6 s of idling outlast the chain, which pays 1234 * 3 = 3702; a single entry in banks shows
// that the emptied chain does not pay again.
TEST(StuntChain, AChainRunsOutIntoOneBankOfPointsTimesMultiplier) {
    ChainFixture f;
    f.chain.Take(HitPoint::HitPointType::addInstant, 1234);
    f.chain.multiplier = 3;
    f.Frames(kIdle, 300);
    ASSERT_EQ(f.heard.banks.size(), 1u);
    EXPECT_EQ(f.heard.banks[0], (std::pair<int, bool>{3702, true}));
    EXPECT_EQ(f.chain.points.Get(), 0);
    EXPECT_EQ(f.chain.multiplier, 1);
    EXPECT_FLOAT_EQ(f.chain.nextMultiplierTime, StuntChain::kMultiplierTimePerStep);
}

TEST(StuntChain, ABreakLosesThePointsAndSaysWhetherThereWereAny) {
    ChainFixture f;
    // A reset on an empty chain still raises broken, with false; after three drift frames (180
    // points) it says true.
    f.chain.Take(HitPoint::HitPointType::reset, 0);
    f.Frames(kRoadDrift, 3);
    f.chain.Take(HitPoint::HitPointType::reset, 0);
    EXPECT_EQ(f.heard.breaks, (std::vector<bool>{false, true}));
    EXPECT_EQ(f.chain.points.Get(), 0);
    f.Frames(kIdle, 300);
    EXPECT_TRUE(f.heard.banks.empty());
}

// One drift frame makes 60, so the accepted bonus gives 560. The bonus itself does not count as a
// frame of points.
TEST(StuntChain, AnAddBonusCountsOnlyInsideARunningChain) {
    ChainFixture f;
    EXPECT_FALSE(f.chain.Take(HitPoint::HitPointType::add, 500));
    EXPECT_EQ(f.heard.bonuses, 0);
    f.Frames(kRoadDrift, 1);
    EXPECT_TRUE(f.chain.Take(HitPoint::HitPointType::add, 500));
    EXPECT_EQ(f.chain.points.Get(), 560);
    EXPECT_EQ(f.heard.bonuses, 1);
    EXPECT_EQ(f.heard.pointFrames, 1);
}

TEST(StuntChain, TrailerModeMakesNoPointsButTheTimersStillRun) {
    ChainFixture f;
    f.chain.Take(HitPoint::HitPointType::addInstant, 100);
    // These drift frames would earn 60 each, yet they neither add to the 100 nor keep the chain
    // alive.
    f.Frames(kRoadDrift, 300, true);
    EXPECT_EQ(f.heard.pointFrames, 0);
    ASSERT_EQ(f.heard.banks.size(), 1u);
    EXPECT_EQ(f.heard.banks[0].first, 100);
}

TEST(StuntChain, TheMultiplierStepsUpWhilePointsComeAndStopsAtTen) {
    ChainFixture f;
    f.chain.nextMultiplierTime = -1.0f;
    f.Frames(kRoadDrift, 200000);
    EXPECT_EQ(f.chain.multiplier, StuntChain::kMaxPointMultiplier);
    // Going from 1 to the ceiling of 10 takes nine raises, and the frames after that raise
    // nothing.
    EXPECT_EQ(f.heard.raises, StuntChain::kMaxPointMultiplier - 1);
    EXPECT_TRUE(f.warnings.empty());
}

}  // namespace
}  // namespace smk
