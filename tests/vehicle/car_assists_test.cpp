// The driving assists as plain functions: Ackermann steering, the drive's split through open and
// limited-slip differentials, the nitro's fade above the top speed.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/CarAssists.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

TEST(CarAssists, AckermannTurnsTheInsideWheelTighterThanTheOutside) {
    constexpr float kWheelbase = 2.6f, kHalfTrack = 0.78f;
    const float right = CarAssists::AckermannAngle(20.0f, kHalfTrack, kWheelbase, 1.0f);
    const float left = CarAssists::AckermannAngle(20.0f, -kHalfTrack, kWheelbase, 1.0f);
    EXPECT_GT(right, 20.0f);  // the right wheel is inside a right-hand turn
    EXPECT_LT(left, 20.0f);
    // Both wheels roll round the same point on the rear axle's line.
    const float centreRight = kWheelbase / std::tan(right * Mathf::Deg2Rad) + kHalfTrack;
    const float centreLeft = kWheelbase / std::tan(left * Mathf::Deg2Rad) - kHalfTrack;
    EXPECT_NEAR(centreRight, centreLeft, 1e-3f);
    // Turning left mirrors it; no share or no steer leaves the angle alone.
    EXPECT_NEAR(CarAssists::AckermannAngle(-20.0f, -kHalfTrack, kWheelbase, 1.0f), -right, 1e-4f);
    EXPECT_FLOAT_EQ(CarAssists::AckermannAngle(20.0f, kHalfTrack, kWheelbase, 0.0f), 20.0f);
    EXPECT_FLOAT_EQ(CarAssists::AckermannAngle(0.0f, kHalfTrack, kWheelbase, 1.0f), 0.0f);
}

// An open differential gives both driven wheels the same torque however they spin; a limited-slip
// one moves torque to the slower wheel, never more than its bias allows.
TEST(CarAssists, ALimitedSlipDifferentialFeedsTheSlowerWheel) {
    Scene s;
    BuiltCar car = s.Car();
    s.Steps(1);
    std::vector<CarWheel>& wheels = car.controller->wheels;
    WheelCollider* rearLeft = nullptr;
    WheelCollider* rearRight = nullptr;
    for (CarWheel& w : wheels) {
        if (w.front) continue;
        (w.left ? rearLeft : rearRight) = w.collider.Get();
    }
    ASSERT_TRUE(rearLeft && rearRight);
    rearLeft->SetAngularVelocity(40.0f);  // the inside wheel spinning up
    rearRight->SetAngularVelocity(30.0f);
    CarAssists::DriveSplit open;
    CarAssists::SplitDrive(wheels, 1000.0f, open);
    EXPECT_FLOAT_EQ(rearLeft->motorTorque, 500.0f);
    EXPECT_FLOAT_EQ(rearRight->motorTorque, 500.0f);
    CarAssists::DriveSplit lsd;
    lsd.limitedSlip = true;
    lsd.lockTorque = 10.0f;
    lsd.maxBias = 0.35f;
    CarAssists::SplitDrive(wheels, 1000.0f, lsd);
    EXPECT_FLOAT_EQ(rearLeft->motorTorque, 400.0f);
    EXPECT_FLOAT_EQ(rearRight->motorTorque, 600.0f);
    lsd.lockTorque = 1000.0f;
    CarAssists::SplitDrive(wheels, 1000.0f, lsd);
    EXPECT_FLOAT_EQ(rearRight->motorTorque, 500.0f + 0.5f * 0.35f * 1000.0f);
    EXPECT_FLOAT_EQ(rearLeft->motorTorque + rearRight->motorTorque, 1000.0f);
    for (const CarWheel& w : wheels) {
        if (w.front) {
            EXPECT_EQ(w.collider->motorTorque, 0.0f);
        }
    }
}

TEST(CarAssists, TheNitroFadesOutWithinItsMarginAboveTheTopSpeed) {
    EXPECT_FLOAT_EQ(CarAssists::NitroShare(100.0f, 200.0f, 0.08f), 1.0f);
    EXPECT_FLOAT_EQ(CarAssists::NitroShare(200.0f, 200.0f, 0.08f), 1.0f);
    EXPECT_NEAR(CarAssists::NitroShare(208.0f, 200.0f, 0.08f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(CarAssists::NitroShare(216.0f, 200.0f, 0.08f), 0.0f);
    EXPECT_FLOAT_EQ(CarAssists::NitroShare(250.0f, 200.0f, 0.08f), 0.0f);
}

}  // namespace
}  // namespace smk
