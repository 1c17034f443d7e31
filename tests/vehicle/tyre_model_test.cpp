// The tyre's side of a wheel step: combined slips stay inside the friction ellipse, a locked wheel
// has lost its side grip, the brake never spins a wheel backwards, and one step of pull never
// reverses the slip it works against.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/TyreModel.h"

namespace smk {
namespace {

constexpr WheelFrictionCurve kForward{0.15f, 0.6f, 0.6f, 0.5f, 3.0f};
constexpr WheelFrictionCurve kSideways{0.14f, 0.62f, 0.55f, 0.56f, 2.0f};
constexpr float kLoad = 3000.0f;
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.33f;

TyreContact Contact(float vLong, float vLat) { return {kLoad, vLong, vLat, 300.0f}; }
WheelTorques Torques(float drive, float brake) { return {drive, brake, 0.25f, 1.1f, kRadius}; }

struct Slips {
    float forward;
    float sideways;
};
class CombinedSlip : public ::testing::TestWithParam<Slips> {};

TEST_P(CombinedSlip, StaysInsideTheFrictionEllipse) {
    const TyreForces f = TyreModel::Combined(GetParam().forward, GetParam().sideways, kLoad, kForward, kSideways);
    const float x = f.longitudinal / (kForward.Peak() * kLoad);
    const float y = f.lateral / (kSideways.Peak() * kLoad);
    EXPECT_LE(x * x + y * y, 1.0f + 1e-5f);
    // Each force works against its own slip.
    if (GetParam().forward != 0.0f) {
        EXPECT_GT(f.longitudinal * GetParam().forward, 0.0f);
    }
    if (GetParam().sideways != 0.0f) {
        EXPECT_LT(f.lateral * GetParam().sideways, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Slips, CombinedSlip,
                         ::testing::Values(Slips{0.1f, 0.0f}, Slips{0.0f, 0.1f}, Slips{0.15f, 0.14f},
                                           Slips{-1.0f, 0.2f}, Slips{0.5f, -0.5f}, Slips{2.0f, 2.0f}));

TEST(TyreModel, ALockedWheelHasLostMostOfItsSideGrip) {
    const float rolling = std::fabs(TyreModel::Combined(0.0f, 0.1f, kLoad, kForward, kSideways).lateral);
    const float locked = std::fabs(TyreModel::Combined(-1.0f, 0.1f, kLoad, kForward, kSideways).lateral);
    EXPECT_LT(locked, 0.25f * rolling);
}

TEST(TyreModel, TheBrakeStopsASpinningWheelButNeverTurnsItBackwards) {
    // A wheel in the air (no load) spinning forward under a huge brake: it stops, it does not reverse.
    const TyreContact air{0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(TyreModel::SolveSpin(10.0f, Torques(0.0f, 1e6f), air, kForward, kSideways, kDt), 0.0f);
    EXPECT_EQ(TyreModel::SolveSpin(-10.0f, Torques(0.0f, 1e6f), air, kForward, kSideways, kDt), 0.0f);
    // A weak brake only slows it.
    const float slowed = TyreModel::SolveSpin(10.0f, Torques(0.0f, 10.0f), air, kForward, kSideways, kDt);
    EXPECT_GT(slowed, 0.0f);
    EXPECT_LT(slowed, 10.0f);
}

TEST(TyreModel, AFreeWheelOnTheGroundKeepsRolling) {
    const float v = 20.0f;
    const float omega = v / kRadius;
    const float next = TyreModel::SolveSpin(omega, Torques(0.0f, 0.0f), Contact(v, 0.0f), kForward, kSideways, kDt);
    EXPECT_NEAR(next * kRadius, v, 0.05f);
}

TEST(TyreModel, OneStepOfPullNeverReversesTheSlip) {
    // A slow car sliding sideways and a locked wheel creeping forward: the pulls stop them, no more.
    const float share = 300.0f;
    const TyreContact c{kLoad, 0.05f, 0.08f, share};
    const TyreForces f = TyreModel::Forces(0.0f, kRadius, c, kForward, kSideways, kDt);
    EXPECT_LE(std::fabs(f.lateral) * kDt / share, 0.08f + 1e-6f);
    EXPECT_LE(std::fabs(f.longitudinal) * kDt / share, 0.05f + 1e-6f);
    EXPECT_LT(f.lateral, 0.0f);
    EXPECT_LT(f.longitudinal, 0.0f);
}

}  // namespace
}  // namespace smk
