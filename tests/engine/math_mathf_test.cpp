/*
 * Pins down the scalar maths helpers by example: clamping and blending, rounding to integers,
 * wrapping, angles and damped following. Most cases sit at the edges, such as equal ends, halves,
 * negative input, integer overflow and a step of no time. Wrapping and angle cases are run from
 * small tables, while the damping test feeds each result and velocity into the next call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {
namespace {

constexpr float kTolerance = 1e-4f;

// Two inputs and the result expected from them; what `a` and `b` mean depends on the table, such
// as value and length, or from and to.
struct UnaryCase {
    float a, b, expected;
};

TEST(MathMathf, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 10), 7);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 3.0f), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 3.0f), 40.0f);
    // The inverse of the Lerp above: (12.5 - 10) / (20 - 10) = 0.25. Where both ends are equal
    // that would divide by zero, and the result is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
}

TEST(MathMathf, SignApproximatelyAndRounding) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Near zero the allowed difference is tiny, so even 1e-30 counts as different from 0.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
    // Values too large for an int stop at INT_MAX. Abs does the same for INT_MIN, whose positive
    // counterpart does not fit in an int.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
    EXPECT_FLOAT_EQ(90.0f * Mathf::Deg2Rad, Mathf::PI / 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
}

TEST(MathMathf, RepeatAndPingPong) {
    // The result stays from 0 up to but not including the length, for negative input too: -1 with
    // 360 gives 359, and 720 gives 0.
    const UnaryCase repeat[] = {{370.0f, 360.0f, 10.0f}, {-1.0f, 360.0f, 359.0f}, {720.0f, 360.0f, 0.0f},
                                {2.5f, 1.0f, 0.5f},      {-0.25f, 1.0f, 0.75f}};
    for (const auto& c : repeat) EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, kTolerance) << c.a;
    // Goes up to the length and back down, so the pattern repeats after twice the length. With
    // length 2, 3 gives 4 - 3 = 1, 5 is the same as 1, and -1 the same as 3.
    const UnaryCase pingPong[] = {{0.0f, 2.0f, 0.0f}, {1.5f, 2.0f, 1.5f}, {3.0f, 2.0f, 1.0f},
                                  {4.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 1.0f}, {-1.0f, 2.0f, 1.0f}};
    for (const auto& c : pingPong) EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, kTolerance) << c.a;
}

TEST(MathMathf, AnglesGoTheShortWayRound) {
    // From 10 to 350 is 340 the long way, so -20. Half a turn could go either way and counts as
    // +180, while 190 already turns into -170.
    const UnaryCase delta[] = {{10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
                               {0.0f, 190.0f, -170.0f}, {720.0f, 0.0f, 0.0f},   {-90.0f, 90.0f, 180.0f}};
    for (const auto& c : delta) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, kTolerance) << c.a << "->" << c.b;
    // The result is the start plus a share of the short difference and is not wrapped: 350 + 20 *
    // 0.5 = 360, not 0. The factor is clamped, so 5 below gives the full 10 - 20 = -10.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, kTolerance);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, kTolerance);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 5.0f), -10.0f, kTolerance);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, kTolerance);
}

TEST(MathMathf, SmoothDampApproachesWithoutOvershootAndHonoursTheSpeedCap) {
    float value = 0.0f;
    float velocity = 0.0f;
    constexpr float kStep = 0.02f;
    for (int i = 0; i < 400; ++i) {
        // `velocity` is both input and output and carries the motion from call to call, so each
        // followed value needs its own. 400 steps of 0.02 s are 8 s, sixteen times the smoothing
        // time of 0.5.
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.5f, Mathf::Infinity, kStep);
        ASSERT_LE(value, 100.0f);
    }
    EXPECT_NEAR(value, 100.0f, 1e-2f);

    float capped = 0.0f;
    float cappedVelocity = 0.0f;
    constexpr float kMaxSpeed = 10.0f;
    for (int i = 0; i < 50; ++i) {
        const float before = capped;
        capped = Mathf::SmoothDamp(capped, 1000.0f, cappedVelocity, 0.5f, kMaxSpeed, kStep);
        // A capped follow may cover at most a little more than maxSpeed * dt per step.
        ASSERT_LE(capped - before, kMaxSpeed * kStep * 1.5f);
    }

    // With no time passed, both the value and the velocity must come back unchanged; dividing by
    // that step would spoil the velocity for later calls.
    float velocityUntouched = 4.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocityUntouched, 0.5f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocityUntouched, 4.0f);
}

}  // namespace
}  // namespace smk
