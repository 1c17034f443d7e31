// The air test: the ray's distance, the tilt rule and a car on all its wheels.
#include <gtest/gtest.h>

#include <optional>
#include "stunts/StuntFrame.h"

namespace smk {
namespace {

// Checks how StuntFrame::GroundTest turns wheel contact, an optional ray distance and the car's
// angles into a grounded flag and a jump height. Rows of GroundCase run through one parameterised
// test, and a separate test passes the result on to FramePoints. A car that is not flying gets
// height 0, except with all wheels down, where the last height is kept.
struct GroundCase {
    const char* name;
    bool allWheels;
    std::optional<float> hit;
    Vector3 euler;
    bool grounded;
    float jump;
};

class StuntGroundTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(StuntGroundTest, GivesGroundedAndJumpHeight) {
    const GroundCase& c = GetParam();
    // No row's ray distance is 9, so a result of 9 can only be the kept height.
    const float lastJump = 9.0f;
    const auto r = StuntFrame::GroundTest(c.allWheels, c.hit, c.euler, lastJump);
    EXPECT_EQ(r.grounded, c.grounded);
    EXPECT_FLOAT_EQ(r.jumpHeight, c.jump);
}

// Angles run from 0 to 360, so 299 is a tilt of 61 the other way; exactly 60 and 300 still fly.
INSTANTIATE_TEST_SUITE_P(
    Cases, StuntGroundTest,
    ::testing::Values(GroundCase{"HighAboveGround", false, 50.f, {0, 0, 0}, false, 50.f},
                      GroundCase{"JustAboveTheWheels", false, 1.5f, {0, 0, 0}, true, 0.f},
                      GroundCase{"NoGroundWithinTheRay", false, std::nullopt, {0, 0, 0}, true, 0.f},
                      GroundCase{"RolledPast60", false, 50.f, {0, 0, 61.f}, true, 0.f},
                      GroundCase{"PitchedPast60", false, 50.f, {70.f, 0, 0}, true, 0.f},
                      GroundCase{"PitchedBackPast60", false, 50.f, {299.f, 0, 0}, true, 0.f},
                      GroundCase{"RollAtExactly60StillFlies", false, 50.f, {0, 0, 60.f}, false, 50.f},
                      GroundCase{"RollAtExactly300StillFlies", false, 50.f, {0, 0, 300.f}, false, 50.f},
                      GroundCase{"AllWheelsDownKeepsTheLastHeight", true, 50.f, {0, 0, 0}, true, 9.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Both cars are 150 up, so the roll of 90 alone costs the first its points.
TEST(StuntAirPoints, ATippedCarEarnsNoAirPointsHoweverHigh) {
    const auto r = StuntFrame::GroundTest(false, 150.f, {0, 0, 90.f}, 0.f);
    const StuntFrame::CarState s{0.f, false, 0.f, false, r.grounded, r.jumpHeight};
    EXPECT_EQ(StuntFrame::FramePoints(s), 0);
    const auto level = StuntFrame::GroundTest(false, 150.f, {0, 0, 0}, 0.f);
    EXPECT_GT(StuntFrame::FramePoints({0.f, false, 0.f, false, level.grounded, level.jumpHeight}), 0);
}

}  // namespace
}  // namespace smk
