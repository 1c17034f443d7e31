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

namespace smk {
namespace {

// Grip per unit of load falls as the load rises (and rises as it falls), within its bounds.
TEST(TyreModel, GripsLessPerUnitOfLoadTheMoreItCarries) {
    constexpr float kReference = 3500.0f, kSensitivity = 0.12f;
    EXPECT_FLOAT_EQ(TyreModel::LoadGrip(kReference, kReference, kSensitivity), 1.0f);
    EXPECT_LT(TyreModel::LoadGrip(5000.0f, kReference, kSensitivity), 1.0f);
    EXPECT_GT(TyreModel::LoadGrip(2000.0f, kReference, kSensitivity), 1.0f);
    EXPECT_LT(TyreModel::LoadGrip(5000.0f, kReference, kSensitivity),
              TyreModel::LoadGrip(4000.0f, kReference, kSensitivity));
    // The whole tyre still grips more under more load, only less per newton.
    EXPECT_GT(5000.0f * TyreModel::LoadGrip(5000.0f, kReference, kSensitivity),
              4000.0f * TyreModel::LoadGrip(4000.0f, kReference, kSensitivity));
    EXPECT_GE(TyreModel::LoadGrip(1e6f, kReference, kSensitivity), TyreModel::kMinLoadGrip);
    EXPECT_FLOAT_EQ(TyreModel::LoadGrip(9000.0f, kReference, 0.0f), 1.0f);
}

// A brake that would lock the wheel is held by ABS at its slip limit, at a short and a long step
// alike; with ABS off the same brake locks it.
TEST(TyreModel, AbsHoldsTheSlipAtItsLimitAtAnyStep) {
    constexpr float kLimit = 0.1f;
    const float v = 25.0f;
    for (float dt : {1.0f / 120.0f, 1.0f / 30.0f}) {
        WheelTorques t = Torques(0.0f, 1e5f);
        t.brakeSlipLimit = kLimit;
        const WheelSpin held = TyreModel::SolveWheel(v / kRadius, t, Contact(v, 0.0f), kForward, kSideways, dt);
        EXPECT_TRUE(held.absHeld);
        EXPECT_NEAR(TyreModel::ForwardSlip(held.omega, kRadius, v), -kLimit, 1e-3f);
        t.brakeSlipLimit = 0.0f;
        EXPECT_EQ(TyreModel::SolveSpin(v / kRadius, t, Contact(v, 0.0f), kForward, kSideways, dt), 0.0f);
    }
    // Below the ABS speed the brake locks the wheel so the car comes to rest.
    WheelTorques slow = Torques(0.0f, 1e5f);
    slow.brakeSlipLimit = kLimit;
    EXPECT_EQ(TyreModel::SolveWheel(1.0f / kRadius, slow, Contact(1.0f, 0.0f), kForward, kSideways, kDt).omega, 0.0f);
}

// A drive that would spin the wheel up is held by TCS at its slip limit.
TEST(TyreModel, TcsHoldsADrivenWheelAtItsSlipLimit) {
    constexpr float kLimit = 0.15f;
    WheelTorques t = Torques(5000.0f, 0.0f);
    t.driveSlipLimit = kLimit;
    const float v = 10.0f;
    const WheelSpin spin = TyreModel::SolveWheel(v / kRadius, t, Contact(v, 0.0f), kForward, kSideways, kDt);
    EXPECT_TRUE(spin.tcsHeld);
    EXPECT_NEAR(TyreModel::ForwardSlip(spin.omega, kRadius, v), kLimit, 1e-3f);
    t.driveSlipLimit = 0.0f;
    EXPECT_GT(TyreModel::ForwardSlip(TyreModel::SolveSpin(v / kRadius, t, Contact(v, 0.0f), kForward, kSideways, kDt),
                                     kRadius, v),
              kLimit);
}

}  // namespace
}  // namespace smk
