// The catalogue's cars on flat asphalt, beyond the basics of car_driving_test: a handbrake turn
// that turns the car's path, the nitro kept within its margin over the top speed, the same
// braking and turn at a short and a long fixed step, and an upset car put back on its wheels.
// The full driving table (every figure of every car at every step) is bench/vehicle_figures.
#include <gtest/gtest.h>

#include <cmath>

#include "car_test_scene.h"
#include "engine/math/Mathf.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/WheelCollider.h"

namespace smk {
namespace {

using car_test::Drive;

float PathHeading(Drive& d) {
    const Vector3 v = d.body().velocity();
    return std::atan2(v.x, v.z) * Mathf::Rad2Deg;
}

// Steps of `dt` seconds (the fixed step set to the same).
void StepsAt(Drive& d, double dt, double seconds) {
    d.engine.time().SetFixedDeltaTime(dt);
    const int n = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) d.engine.Step(1, dt);
}

struct Turn {
    float path = 0.0f;   // degrees the path turned in 1.5 s
    bool settled = false;  // straight, upright and not spinning 3 s after letting go
};

// From 60 km/h in drift mode: full lock and the handbrake for 0.5 s, then the lock held on part
// throttle for 1 s; then the wheel let go.
Turn HandbrakeTurn(const std::string& car, double dt) {
    Drive d(car);
    d.Seconds(1.0);
    d.AccelerateTo(60.0f);
    const float start = PathHeading(d);
    d.Inputs(0.0f, 0.0f, 1.0f, 1.0f);
    StepsAt(d, dt, 0.5);
    d.Inputs(0.4f, 0.0f, 1.0f, 0.0f);
    StepsAt(d, dt, 1.0);
    Turn t;
    t.path = std::fabs(Mathf::DeltaAngle(start, PathHeading(d)));
    d.Inputs(0.3f, 0.0f, 0.0f, 0.0f);
    StepsAt(d, dt, 3.0);
    const float spin = std::fabs(Vector3::Dot(d.body().angularVelocity(), d.car->transform().up()));
    t.settled = d.car->driftAngle() < 10.0f && spin < 0.3f && d.car->transform().up().y > 0.95f;
    return t;
}

float BrakingAt(const std::string& car, double dt) {
    Drive d(car);
    d.Seconds(1.0);
    d.AccelerateTo(100.0f);
    const Vector3 start = d.position();
    d.Inputs(0.0f, 1.0f, 0.0f, 0.0f);
    d.engine.time().SetFixedDeltaTime(dt);
    for (int i = 0; i < 10.0 / dt && d.car->speed() > 0.5f; ++i) d.engine.Step(1, dt);
    return Vector3::Distance(start, d.position());
}

class CarHandling : public ::testing::TestWithParam<CarTemplates::CarModel> {};

TEST_P(CarHandling, AHandbrakeTurnTurnsThePathSixtyDegreesAndComesOutUnderControl) {
    const Turn t = HandbrakeTurn(GetParam().name, car_test::kStep);
    EXPECT_GE(t.path, 60.0f);
    EXPECT_TRUE(t.settled);
}

// Held at the top speed with the nitro burning, the car gains no more than the nitro's margin.
TEST_P(CarHandling, TheNitroKeepsWithinItsMarginOverTheTopSpeed) {
    Drive d(GetParam().name);
    d.Seconds(1.0);
    const float top = d.car->maxspeed;
    d.body().SetVelocity(d.car->transform().forward() * (top / CarController::kMsToKmh));
    for (const CarWheel& w : d.car->wheels) {
        w.collider->SetAngularVelocity(top / CarController::kMsToKmh / w.collider->radius);
    }
    HeldDriverInputs::On(*d.car).Set(1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 5 * car_test::kStepsPerSecond; ++i) {
        d.Steps(1);
        fastest = std::max(fastest, d.car->speed());
    }
    EXPECT_TRUE(d.car->useNOS);
    EXPECT_LE(fastest, top * (1.0f + CarController::kNitroSpeedMargin) + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CarHandling, ::testing::ValuesIn(CarTemplates::Models()),
                         [](const auto& info) { return info.param.name; });

// The same car brakes and turns the same at 1/120 s and 1/30 s steps (within 5 %).
TEST(CarHandlingSteps, BrakingAndTheHandbrakeTurnDoNotDependOnTheStep) {
    const std::string car = "Bison";
    const float shortBrake = BrakingAt(car, 1.0 / 120.0), longBrake = BrakingAt(car, 1.0 / 30.0);
    EXPECT_NEAR(longBrake / shortBrake, 1.0f, 0.05f);
    const Turn shortTurn = HandbrakeTurn(car, 1.0 / 120.0), longTurn = HandbrakeTurn(car, 1.0 / 30.0);
    EXPECT_NEAR(longTurn.path / shortTurn.path, 1.0f, 0.05f);
}

// The drift speed keep only gives back what a slide takes: held in a powered drift, the car is no
// faster than the same drift without it, or than it was when the slide began.
TEST(CarDriftKeep, AHeldDriftGainsNoSpeedFromTheAssist) {
    auto fastestInDrift = [](bool keep, float& entry) {
        Drive d("Bison");
        d.Seconds(1.0);
        d.AccelerateTo(80.0f);
        if (!keep) d.car->driftSpeedKeep = 0.0f;
        entry = d.car->speed();
        d.Inputs(0.6f, 0.0f, 1.0f, 1.0f);
        d.Seconds(0.4);
        float fastest = 0.0f;
        for (int i = 0; i < 4 * car_test::kStepsPerSecond; ++i) {
            d.Inputs(0.8f, 0.0f, 0.6f, 0.0f);
            d.Steps(1);
            if (d.car->isDrifting()) fastest = std::max(fastest, d.car->speed());
        }
        return fastest;
    };
    float entry = 0.0f, entryWithout = 0.0f;
    const float with = fastestInDrift(true, entry);
    const float without = fastestInDrift(false, entryWithout);
    ASSERT_GT(with, 0.0f);
    EXPECT_LE(with, std::max(entry, without) + 1.0f);
}

// A car left on its roof is put back on its wheels where it lies after three seconds, not before.
TEST(CarUpset, ACarOnItsRoofIsPutBackOnItsWheelsInPlace) {
    Drive d("Kestrel");
    d.Seconds(1.0);
    int putBack = 0;
    d.car->putBackOnWheels.Subscribe([&putBack] { ++putBack; });
    d.body().SetPosition({0.0f, 1.5f, 0.0f});
    d.body().SetRotation(Quaternion::Euler(0.0f, 30.0f, 180.0f));
    d.Seconds(2.5);
    EXPECT_LT(d.car->transform().up().y, 0.0f);
    EXPECT_EQ(putBack, 0);
    d.Seconds(2.5);
    EXPECT_EQ(putBack, 1);
    EXPECT_GT(d.car->transform().up().y, 0.95f);
    EXPECT_LT(Vector3::Distance(d.position(), {0.0f, 0.0f, 0.0f}), 3.0f);
    EXPECT_TRUE(d.car->anyWheelGrounded());
}

}  // namespace
}  // namespace smk
