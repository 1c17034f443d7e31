// A car's own take on the drift preset: its drift tuning scales the preset's slide values when the
// drift preset goes on, stays with the car through a switch to grip and back, and leaves every
// other preset exactly as it is.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "vehicle/CarAssists.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

struct Slide {
    float front, rear, counter, frontDrive, keep, follow;
};

Slide SlideOf(const CarController& c) {
    return {c.slideFrontGripScale, c.slideRearGripScale, c.counterSteeringFactor, c.slideFrontDriveScale,
            c.driftSpeedKeep, c.driftPathFollow};
}

TEST(DriftTuning, ScalesTheDriftPresetForThisCarOnlyAndLeavesGripModeAlone) {
    Scene s;
    s.Ground();
    VehicleSettings& settings = VehicleSettings::Of(s.engine);
    settings.SetBehavior(VehicleSettings::kDriftBehaviour);
    CarBlueprint own;
    own.drift = {1.35f, 0.7f, 0.8f, 0.5f, 1.2f, 1.1f};
    CarController& tuned = *s.Car(own).controller;
    CarController& plain = *s.Car(CarBlueprint{}, {10.0f, 0.05f, 0.0f}).controller;
    s.Steps(1);
    const BehaviourPreset& drift = settings.behaviorTypes[VehicleSettings::kDriftBehaviour];
    ASSERT_TRUE(drift.driftMode);
    const Slide t = SlideOf(tuned), p = SlideOf(plain);
    EXPECT_FLOAT_EQ(p.front, 1.0f);
    EXPECT_FLOAT_EQ(p.rear, 1.0f);
    EXPECT_FLOAT_EQ(t.front, 1.35f);
    EXPECT_FLOAT_EQ(t.rear, 0.7f);
    EXPECT_FLOAT_EQ(tuned.rearSidewaysGrip, drift.rearSidewaysGrip);
    EXPECT_FLOAT_EQ(t.counter, drift.counterSteeringFactor * 0.8f);
    EXPECT_FLOAT_EQ(t.frontDrive, drift.slideFrontDriveScale * 0.5f);
    EXPECT_FLOAT_EQ(t.keep, drift.driftSpeedKeep * 1.2f);
    EXPECT_FLOAT_EQ(t.follow, drift.driftPathFollow * 1.1f);

    // Grip mode is grip mode on every car; back in drift mode the car's own values come back.
    settings.SetBehavior(VehicleSettings::kGripBehaviour);
    const BehaviourPreset& grip = settings.behaviorTypes[VehicleSettings::kGripBehaviour];
    EXPECT_FLOAT_EQ(tuned.slideFrontGripScale, 1.0f);
    EXPECT_FLOAT_EQ(tuned.slideRearGripScale, 1.0f);
    EXPECT_FLOAT_EQ(tuned.counterSteeringFactor, grip.counterSteeringFactor);
    EXPECT_FLOAT_EQ(tuned.driftPathFollow, grip.driftPathFollow);
    settings.SetBehavior(VehicleSettings::kDriftBehaviour);
    EXPECT_FLOAT_EQ(tuned.slideRearGripScale, t.rear);
    EXPECT_FLOAT_EQ(tuned.slideFrontGripScale, t.front);
}

// The rear lets go by the car's own share only once the slide is on: a straight run and the way
// into a corner keep the preset's grip.
TEST(DriftTuning, TheSlidesGripScalesWorkOnlyWhileTheCarDrifts) {
    Scene s;
    s.Ground();
    VehicleSettings& settings = VehicleSettings::Of(s.engine);
    settings.SetBehavior(VehicleSettings::kDriftBehaviour);
    CarBlueprint b;
    b.drift.frontGrip = 1.5f;
    b.drift.rearGrip = 0.5f;
    CarController& c = *s.Car(b).controller;
    s.Seconds(1.0);
    auto sideGrip = [&](bool front) {
        for (const CarWheel& w : c.wheels) {
            if (w.front == front) return w.collider->sidewaysFriction.stiffness;
        }
        return 0.0f;
    };
    HeldDriverInputs::On(c).Set(1.0f, 0.0f, 0.0f, 0.0f);
    c.rigidbody()->SetVelocity(Vector3{0, 0, 60.0f / 3.6f});
    s.Steps(2);
    ASSERT_FALSE(c.isDrifting());
    const float straightFront = sideGrip(true), straightRear = sideGrip(false);
    const float ground = settings.Ground(c.wheels.front().groundIndex).sidewaysStiffness;
    EXPECT_FLOAT_EQ(straightRear, ground * c.rearSidewaysGrip);
    // Sliding 35° at 60 km/h.
    c.rigidbody()->SetVelocity(Quaternion::AngleAxis(35.0f, Vector3::up) * Vector3{0, 0, 60.0f / 3.6f});
    s.Steps(1);
    ASSERT_TRUE(c.isDrifting());
    s.Steps(1);
    EXPECT_FLOAT_EQ(sideGrip(false), straightRear * 0.5f);
    const float traction = CarAssists::TractionShare(c.driftAngle(), c.tractionHelperStrength);
    EXPECT_NEAR(sideGrip(true), ground * c.frontSidewaysGrip * traction * 1.5f, 1e-3f);
    EXPECT_GT(sideGrip(true), straightFront);
}

}  // namespace
}  // namespace smk
