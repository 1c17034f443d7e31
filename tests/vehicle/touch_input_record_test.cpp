// The shared touch input record and the engine's input record: the keyboard's axes always count,
// the on-screen controls only while the mobile controller is on; pedals take the stronger, the
// steering adds up and is kept within -1..1.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

TEST(TouchInputRecord, ReadsTheKeyboardAlwaysAndTheTouchControlsOnlyWhileTheyAreOn) {
    Engine engine({1, false});
    TouchInputRecord& touch = TouchInputRecord::Of(engine);
    VehicleSettings& settings = VehicleSettings::Of(engine);
    engine.input().SetAxis(vehicle_input::kThrottle, 0.4f);
    engine.input().SetAxis(vehicle_input::kSteer, 0.5f);
    touch.throttleInput = 0.9f;
    touch.steerInput = 0.8f;
    touch.handbrakeInput = 1.0f;
    touch.boostInput = 1.0f;

    DriverInputs off = touch.Read(engine.input(), settings);
    EXPECT_FLOAT_EQ(off.throttle, 0.4f);
    EXPECT_FLOAT_EQ(off.steer, 0.5f);
    EXPECT_FLOAT_EQ(off.handbrake, 0.0f);

    settings.SetMobileControllerEnabled(true);
    DriverInputs on = touch.Read(engine.input(), settings);
    EXPECT_FLOAT_EQ(on.throttle, 0.9f);
    EXPECT_FLOAT_EQ(on.steer, 1.0f);  // 0.5 + 0.8, kept within range
    EXPECT_FLOAT_EQ(on.handbrake, 1.0f);
    EXPECT_FLOAT_EQ(on.boost, 1.0f);
    EXPECT_EQ(&TouchInputRecord::Of(engine), &touch);
}

TEST(TouchInputRecord, LeftAndRightTogetherSteerStraightAndPedalsStayInRange) {
    Engine engine({1, false});
    TouchInputRecord& touch = TouchInputRecord::Of(engine);
    VehicleSettings& settings = VehicleSettings::Of(engine);
    settings.SetMobileControllerEnabled(true);
    touch.steerInput = 1.0f - 1.0f;
    touch.brakeInput = 2.0f;
    engine.input().SetAxis(vehicle_input::kBrake, -1.0f);
    const DriverInputs in = touch.Read(engine.input(), settings);
    EXPECT_FLOAT_EQ(in.steer, 0.0f);
    EXPECT_FLOAT_EQ(in.brake, 1.0f);
    touch.Clear();
    EXPECT_FLOAT_EQ(touch.brakeInput, 0.0f);
}

}  // namespace
}  // namespace smk
