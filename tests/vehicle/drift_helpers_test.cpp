// The drift preset's helpers on a car: a flick let go with the wheel turns the car's path toward
// where it points (and takes the wheel back to the driver the moment he steers), the turn of the
// path keeps the speed, an all-wheel drive sends most of its torque to the rear while sliding, and
// the counter-steer never turns the wheels past the lock the speed allows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "vehicle/CarAssists.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

float HeadingOf(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

TEST(DriftHelpers, AligningThePathTurnsItTowardTheHeadingAndKeepsItsSpeed) {
    Scene s;
    GameObject* g = s.engine.CreateObject("Body");
    auto* body = g->AddComponent<Rigidbody>();
    const Vector3 planar = Quaternion::AngleAxis(30.0f, Vector3::up) * Vector3{0, 0, 20};
    body->SetVelocity(planar + Vector3{0, -3, 0});
    CarAssists::AlignPathToHeading(*body, Vector3::up, Vector3::forward, 5.0f, 0.02f);
    const Vector3 v = body->velocity();
    EXPECT_NEAR(HeadingOf(v), 27.0f, 1e-3f);  // a tenth of the 30° this step
    EXPECT_NEAR((Vector3{v.x, 0, v.z}).Magnitude(), 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(v.y, -3.0f);
    // A step longer than the rate's time lines it up and no further.
    CarAssists::AlignPathToHeading(*body, Vector3::up, Vector3::forward, 5.0f, 1.0f);
    EXPECT_NEAR(HeadingOf(body->velocity()), 0.0f, 1e-3f);
}

struct FlickRun {
    float pathTurn = 0.0f;  // degrees the path turned in the 2 s from the flick
    float startSpeed = 0.0f;
    float endSpeed = 0.0f;
};

// Drift mode, 100 km/h: full left lock and the handbrake for 0.4 s, then `steerAfter` on 0.4
// throttle; the car's exit align set to `align` after its preset.
FlickRun Flick(float align, float steerAfter) {
    Scene s;
    s.Ground();
    VehicleSettings::Of(s.engine).SetBehavior(VehicleSettings::kDriftBehaviour);
    BuiltCar car = s.Car();
    s.Steps(1);
    car.controller->handbrakeExitAlign = align;
    s.AccelerateTo(*car.controller, 100.0f);
    Rigidbody& body = *car.controller->rigidbody();
    FlickRun r;
    r.startSpeed = body.velocity().Magnitude();
    const float start = HeadingOf(body.velocity());
    HeldDriverInputs& held = HeldDriverInputs::On(*car.controller);
    for (int i = 0; i < 2 * vehicle_test::kStepsPerSecond; ++i) {
        const bool lever = i < 20;
        held.Set(lever ? 0.0f : 0.4f, 0.0f, lever ? -1.0f : steerAfter, lever ? 1.0f : 0.0f);
        s.Steps(1);
    }
    r.pathTurn = std::fabs(Mathf::DeltaAngle(start, HeadingOf(body.velocity())));
    r.endSpeed = body.velocity().Magnitude();
    return r;
}

TEST(DriftHelpers, AFlickLetGoTurnsThePathTheWayTheCarPoints) {
    const FlickRun plain = Flick(0.0f, 0.0f);
    const FlickRun aligned = Flick(5.0f, 0.0f);
    EXPECT_GT(aligned.pathTurn, plain.pathTurn + 5.0f);
    // Turning the path adds no speed: the car leaves the flick slower than it went in.
    EXPECT_LT(aligned.endSpeed, aligned.startSpeed);
}

TEST(DriftHelpers, TakingTheWheelAfterTheHandbrakeLeavesTheSlideToTheDriver) {
    const FlickRun plain = Flick(0.0f, 0.5f);
    const FlickRun aligned = Flick(5.0f, 0.5f);
    EXPECT_FLOAT_EQ(aligned.pathTurn, plain.pathTurn);
    EXPECT_FLOAT_EQ(aligned.endSpeed, plain.endSpeed);
}

// The front axle's share of the drive torque this step.
float FrontShare(const CarController& car) {
    float front = 0.0f, all = 0.0f;
    for (const CarWheel& w : car.wheels) {
        all += w.collider->motorTorque;
        if (w.front) front += w.collider->motorTorque;
    }
    return all != 0.0f ? front / all : 0.0f;
}

TEST(DriftHelpers, AnAllWheelDriveSendsMostOfItsTorqueRearwardWhileSliding) {
    Scene s;
    s.Ground();
    VehicleSettings::Of(s.engine).SetBehavior(VehicleSettings::kDriftBehaviour);
    CarBlueprint b;
    b.drive = DriveType::AllWheel;
    b.frontDriveShare = 0.4f;
    BuiltCar car = s.Car(b);
    s.Seconds(1.0);
    CarController& c = *car.controller;
    HeldDriverInputs::On(c).Set(1.0f, 0.0f, 0.0f, 0.0f);
    s.Steps(1);
    ASSERT_FALSE(c.isDrifting());
    EXPECT_NEAR(FrontShare(c), 0.4f, 1e-4f);
    // Sliding 35° at 60 km/h.
    c.rigidbody()->SetVelocity(Quaternion::AngleAxis(35.0f, Vector3::up) * Vector3{0, 0, 60.0f / 3.6f});
    s.Steps(1);
    ASSERT_TRUE(c.isDrifting());
    s.Steps(1);
    EXPECT_NEAR(FrontShare(c), 0.4f * c.slideFrontDriveScale, 1e-4f);
    EXPECT_LT(c.slideFrontDriveScale, 1.0f);
}

// Hands off in a slide on the throttle, the counter-steer catches it, but never with more lock than
// the speed allows (at 100 km/h the lock is well under 1.2 × a 30° slide).
TEST(DriftHelpers, TheCounterSteerCatchesASlideWithinTheSpeedsLock) {
    Scene s;
    s.Ground();
    VehicleSettings::Of(s.engine).SetBehavior(VehicleSettings::kDriftBehaviour);
    BuiltCar car = s.Car();
    s.Steps(1);
    CarController& c = *car.controller;
    s.AccelerateTo(c, 100.0f);
    c.rigidbody()->SetVelocity(Quaternion::AngleAxis(30.0f, Vector3::up) * (c.transform().forward() * c.forwardSpeed()));
    HeldDriverInputs::On(c).Set(1.0f, 0.0f, 0.0f, 0.0f);
    s.Steps(2);
    ASSERT_GT(c.driftAngle(), 20.0f);
    ASSERT_LT(c.maxSteerNow(), c.counterSteeringFactor * c.driftAngle());
    EXPECT_GT(c.steerAngleNow() * c.driftAngleSigned(), 0.0f);  // into the slide
    EXPECT_LE(std::fabs(c.steerAngleNow()), c.maxSteerNow() + 1e-3f);
}

}  // namespace
}  // namespace smk
