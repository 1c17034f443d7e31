// The engine and automatic gearbox: shifting up near the top of the revs with the drive cut while
// the gear changes, reverse only from a standstill with just the brake held, neutral hold, the
// rev limiter.
#include <gtest/gtest.h>

#include "vehicle/CarDrivetrain.h"

namespace smk {
namespace {

constexpr float kDt = 0.02f;

CarDrivetrain::StepInput Pedals(float throttle, float brake, float speed, float wheelRpm) {
    CarDrivetrain::StepInput in;
    in.throttle = throttle;
    in.brake = brake;
    in.forwardSpeed = speed;
    in.drivenWheelRPM = wheelRpm;
    in.dt = kDt;
    return in;
}

TEST(CarDrivetrain, ShiftsUpNearTheTopOfTheRevsWithTheDriveCutMeanwhile) {
    CarDrivetrain d;
    // Wheels turning fast enough to put first gear past the shift point.
    const float wheelRpm = 1.05f * d.gearShiftUpRPM / (d.gearRatios[0] * d.finalRatio);
    for (int i = 0; i < 30 && !d.changingGear(); ++i) d.Step(Pedals(1.0f, 0.0f, 15.0f, wheelRpm));
    ASSERT_TRUE(d.changingGear());
    EXPECT_EQ(d.Step(Pedals(1.0f, 0.0f, 15.0f, wheelRpm)).wheelTorque, 0.0f);
    for (int i = 0; i < 20; ++i) d.Step(Pedals(1.0f, 0.0f, 15.0f, wheelRpm));
    EXPECT_EQ(d.currentGear(), 1);
    EXPECT_FALSE(d.changingGear());
}

// Off the throttle the engine holds back wheels turning the gear's way, and never pushes a car
// that rolls backwards in a forward gear (a spun car) on backwards.
TEST(CarDrivetrain, EngineBrakingOnlyEverSlowsTheWheels) {
    const float wheelRpm = 2000.0f / (3.3f * 3.6f);
    CarDrivetrain rolling;
    for (int i = 0; i < 50; ++i) rolling.Step(Pedals(0.0f, 0.0f, 8.0f, wheelRpm));
    EXPECT_LT(rolling.Step(Pedals(0.0f, 0.0f, 8.0f, wheelRpm)).wheelTorque, 0.0f);
    CarDrivetrain backwards;
    for (int i = 0; i < 50; ++i) backwards.Step(Pedals(0.0f, 0.0f, -8.0f, -wheelRpm));
    ASSERT_EQ(backwards.direction(), 1);
    EXPECT_GE(backwards.Step(Pedals(0.0f, 0.0f, -8.0f, -wheelRpm)).wheelTorque, 0.0f);
}

TEST(CarDrivetrain, GoesIntoReverseOnlyFromAStandstillWithJustTheBrake) {
    CarDrivetrain moving;
    for (int i = 0; i < 50; ++i) moving.Step(Pedals(0.0f, 1.0f, 10.0f, 300.0f));
    EXPECT_EQ(moving.direction(), 1);
    CarDrivetrain both;
    for (int i = 0; i < 50; ++i) both.Step(Pedals(1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(both.direction(), 1);
    CarDrivetrain standing;
    for (int i = 0; i < 50; ++i) standing.Step(Pedals(0.0f, 1.0f, 0.0f, 0.0f));
    ASSERT_EQ(standing.direction(), -1);
    // In reverse the brake pedal drives backwards and the throttle brakes.
    const CarDrivetrain::StepOutput out = standing.Step(Pedals(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_LT(out.wheelTorque, 0.0f);
    EXPECT_FLOAT_EQ(out.brake, 0.0f);
    for (int i = 0; i < 5; ++i) standing.Step(Pedals(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(standing.direction(), 1);
}

TEST(CarDrivetrain, NeutralHoldGivesNoDriveAndTheEngineRevsFreely) {
    CarDrivetrain d;
    d.neutralHold = true;
    float torque = 0.0f;
    for (int i = 0; i < 100; ++i) torque += d.Step(Pedals(1.0f, 0.0f, 0.0f, 0.0f)).wheelTorque;
    EXPECT_EQ(torque, 0.0f);
    EXPECT_GT(d.engineRPM(), 0.9f * d.maxEngineRPM);
    EXPECT_TRUE(d.inNeutral());
}

TEST(CarDrivetrain, TheLimiterCutsTheDriveAtTheMaximumRevs) {
    CarDrivetrain d;
    d.automaticGear = false;
    const float overRev = 1.2f * d.maxEngineRPM / (d.gearRatios[0] * d.finalRatio);
    for (int i = 0; i < 50; ++i) d.Step(Pedals(1.0f, 0.0f, 20.0f, overRev));
    EXPECT_EQ(d.Step(Pedals(1.0f, 0.0f, 20.0f, overRev)).wheelTorque, 0.0f);
    EXPECT_GE(d.engineRPM(), d.maxEngineRPM);
}

TEST(CarDrivetrain, TheTorqueCurveIsReadBetweenItsPoints) {
    CarDrivetrain d;
    d.torqueCurve = {{0.0f, 0.5f}, {1.0f, 1.0f}};
    EXPECT_FLOAT_EQ(d.TorqueAt(0.0f), 0.5f * d.maxEngineTorque);
    EXPECT_FLOAT_EQ(d.TorqueAt(0.5f * d.maxEngineRPM), 0.75f * d.maxEngineTorque);
    EXPECT_FLOAT_EQ(d.TorqueAt(2.0f * d.maxEngineRPM), d.maxEngineTorque);
}

}  // namespace
}  // namespace smk
