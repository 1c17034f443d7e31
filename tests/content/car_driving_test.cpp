// The catalogue's cars driven on flat asphalt, one table of cases per car: the springs settle at
// their target, 0 to 100 km/h takes the car's published time, a handbrake flick at 100 km/h in
// drift mode swings the tail out and lets it come back without the car tipping, the brakes stop it
// from 100 km/h in a road car's 34-42 m (each heavier car longer), the handbrake holds it on a 10° slope, the same inputs give the same
// drive, and grip mode answers the same flick with a clearly smaller slide.
#include <gtest/gtest.h>

#include <algorithm>

#include "car_test_scene.h"
#include "core/SetupBehaviour.h"
#include "vehicle/WheelCollider.h"

namespace smk {
namespace {

using car_test::Drive;
using car_test::kStep;
using car_test::kStepsPerSecond;

constexpr double kSettleSeconds = 1.5;
constexpr float kSettleTolerance = 0.002f;  // m of suspension travel
constexpr float kFlickSpeed = 100.0f;
constexpr double kFlickHold = 0.4;  // s of full steer and handbrake
constexpr float kRecoveryThrottle = 0.4f;
constexpr double kFlickWatch = 4.0;
constexpr double kMaxDriftOnset = 0.5;
constexpr float kMinDriftAngle = 20.0f;
constexpr float kDriftEndAngle = 8.0f;
constexpr double kMaxRecovery = 1.5;
constexpr float kMinUpY = 0.5f;
// A road car's stop from 100 km/h.
constexpr float kMinBrakingDistance = 34.0f;
constexpr float kMaxBrakingDistance = 42.0f;
constexpr float kStopSpeed = 0.5f;  // km/h
constexpr float kSlopeDegrees = 10.0f;
constexpr double kParkSeconds = 10.0;
constexpr float kMaxParkDrift = 0.01f;
constexpr double kZeroToHundredTolerance = 0.2;
// Grip mode must slide clearly less: at most this share of the drift mode's angle.
constexpr float kGripShare = 0.6f;

struct FlickResult {
    double onset = -1.0;  // s from the flick to the drift flag
    float maxAngle = 0.0f;
    double recovery = -1.0;  // s from the release to below kDriftEndAngle after the peak
    float minUp = 1.0f;
};

// From a steady 100 km/h: full left steer with the handbrake for kFlickHold, then the wheel let go
// and a little throttle while the car sorts itself out.
FlickResult Flick(Drive& d) {
    d.Seconds(1.0);
    d.AccelerateTo(kFlickSpeed);
    FlickResult r;
    const int release = static_cast<int>(kFlickHold * kStepsPerSecond);
    int peak = -1;
    for (int i = 0; i < static_cast<int>(kFlickWatch * kStepsPerSecond); ++i) {
        if (i < release) {
            d.Inputs(0.0f, 0.0f, -1.0f, 1.0f);
        } else {
            d.Inputs(kRecoveryThrottle, 0.0f, 0.0f, 0.0f);
        }
        d.Steps(1);
        const double t = (i + 1) * kStep;
        if (r.onset < 0.0 && d.car->isDrifting()) r.onset = t;
        if (d.car->driftAngle() >= r.maxAngle) {
            r.maxAngle = d.car->driftAngle();
            if (i >= release) peak = i;
        }
        if (peak >= 0 && r.recovery < 0.0 && d.car->driftAngle() < kDriftEndAngle) r.recovery = t - release * kStep;
        r.minUp = std::min(r.minUp, d.car->transform().up().y);
    }
    return r;
}

class CarDriving : public ::testing::TestWithParam<CarTemplates::CarModel> {};

TEST_P(CarDriving, ParkedTheSpringsSettleAtTheirTarget) {
    Drive d(GetParam().name);
    ASSERT_NE(d.car, nullptr);
    d.Seconds(kSettleSeconds);
    for (const CarWheel& w : d.car->wheels) {
        const WheelCollider& wc = *w.collider;
        const float offset = (wc.compression() - wc.suspensionSpring.targetPosition) * wc.suspensionDistance;
        EXPECT_LT(std::fabs(offset), kSettleTolerance) << w.collider->gameObject().name();
    }
}

TEST_P(CarDriving, ZeroToHundredTakesThePublishedTime) {
    Drive d(GetParam().name);
    d.Seconds(1.0);
    const double t = d.AccelerateTo(100.0f);
    EXPECT_NEAR(t, GetParam().zeroToHundred, kZeroToHundredTolerance);
}

TEST_P(CarDriving, HandbrakeFlickInDriftModeSlidesAndComesBackUpright) {
    Drive d(GetParam().name);
    const FlickResult r = Flick(d);
    EXPECT_GE(r.onset, 0.0);
    EXPECT_LE(r.onset, kMaxDriftOnset);
    EXPECT_GT(r.maxAngle, kMinDriftAngle);
    EXPECT_GE(r.recovery, 0.0);
    EXPECT_LE(r.recovery, kMaxRecovery);
    EXPECT_GT(r.minUp, kMinUpY);
}

TEST_P(CarDriving, GripModeAnswersTheSameFlickWithAClearlySmallerSlide) {
    Drive drift(GetParam().name);
    const FlickResult slide = Flick(drift);
    Drive grip(GetParam().name);
    grip.Steps(1);
    grip.car->GetComponent<SetupBehaviour>()->OverrideBehaviourIndex(SetupBehaviour::kGrip);
    const FlickResult held = Flick(grip);
    EXPECT_LT(held.maxAngle, kGripShare * slide.maxAngle);
    EXPECT_GT(held.minUp, kMinUpY);
}

// Full brake from 100 km/h until standing; metres covered.
float BrakingDistance(const std::string& name) {
    Drive d(name);
    d.Seconds(1.0);
    d.AccelerateTo(100.0f);
    const Vector3 start = d.position();
    int steps = 0;
    while (d.car->speed() > kStopSpeed && steps < 10 * kStepsPerSecond) {
        d.Inputs(0.0f, 1.0f, 0.0f, 0.0f);
        d.Steps(1);
        ++steps;
    }
    EXPECT_LE(d.car->speed(), kStopSpeed);
    return Vector3::Distance(start, d.position());
}

TEST_P(CarDriving, BrakesStopItFromHundredLikeARoadCar) {
    const float distance = BrakingDistance(GetParam().name);
    EXPECT_GE(distance, kMinBrakingDistance);
    EXPECT_LE(distance, kMaxBrakingDistance);
}

// Grip per unit of load falls as the load rises: the heaviest car needs longer than the lightest.
TEST(CarBraking, TheHeaviestCarStopsLongerThanTheLightest) {
    std::vector<CarTemplates::CarModel> models = CarTemplates::Models();
    std::sort(models.begin(), models.end(),
              [](const auto& a, const auto& b) { return a.blueprint.mass < b.blueprint.mass; });
    EXPECT_GT(BrakingDistance(models.back().name), BrakingDistance(models.front().name) + 1.0f);
}

// And in between: sorted by mass, every car needs longer than the lighter one before it.
TEST(CarBraking, EveryHeavierCarStopsLonger) {
    std::vector<CarTemplates::CarModel> models = CarTemplates::Models();
    std::sort(models.begin(), models.end(),
              [](const auto& a, const auto& b) { return a.blueprint.mass < b.blueprint.mass; });
    float lighter = 0.0f;
    std::string lighterName;
    for (const CarTemplates::CarModel& m : models) {
        const float distance = BrakingDistance(m.name);
        EXPECT_GT(distance, lighter) << m.name << " stops shorter than the lighter " << lighterName;
        lighter = distance;
        lighterName = m.name;
    }
}

TEST_P(CarDriving, HandbrakeHoldsItOnATenDegreeSlope) {
    Drive d(GetParam().name, kSlopeDegrees);
    d.Inputs(0.0f, 0.0f, 0.0f, 1.0f);
    d.Seconds(kSettleSeconds);
    const Vector3 parked = d.position();
    d.Seconds(kParkSeconds);
    EXPECT_LT(Vector3::Distance(parked, d.position()), kMaxParkDrift);
}

TEST_P(CarDriving, TheSameInputsTwiceGiveTheSameDrive) {
    auto run = [&] {
        Drive d(GetParam().name);
        Flick(d);
        return PhysicsWorld::Of(d.engine).StateHash();
    };
    EXPECT_EQ(run(), run());
}

TEST_P(CarDriving, HoldingTheBrakeAtAStopReversesNoFasterThanTheCap) {
    Drive d(GetParam().name);
    d.Seconds(1.0);
    float fastest = 0.0f;
    for (int i = 0; i < 10 * kStepsPerSecond; ++i) {
        d.Inputs(0.0f, 1.0f, 0.0f, 0.0f);
        d.Steps(1);
        fastest = std::max(fastest, d.car->speed());
    }
    EXPECT_LT(d.car->direction(), 0);
    EXPECT_LE(fastest, d.car->maxReverseSpeed + 0.5f);
    // It still backs away at a useful pace.
    EXPECT_GT(d.car->speed(), 0.8f * d.car->maxReverseSpeed);
}

// Off an 18 m drop the car lands on its wheels and stays down: no bounce above half a metre.
TEST_P(CarDriving, ADropOfEighteenMetresLandsWithoutABounce) {
    Drive d(GetParam().name);
    d.Seconds(1.0);
    const float rest = d.body().worldCenterOfMass().y;
    d.body().SetPosition(d.position() + Vector3{0.0f, 18.0f, 0.0f});
    d.body().SetVelocity(Vector3::zero);
    bool landed = false;
    float highest = 0.0f;
    for (int i = 0; i < 8 * kStepsPerSecond; ++i) {
        d.Steps(1);
        landed = landed || d.car->anyWheelGrounded();
        if (landed) highest = std::max(highest, d.body().worldCenterOfMass().y);
    }
    ASSERT_TRUE(landed);
    EXPECT_LE(highest - rest, 0.5f);
    EXPECT_NEAR(d.body().worldCenterOfMass().y, rest, 0.02f);
    EXPECT_GT(d.car->transform().up().y, 0.999f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CarDriving, ::testing::ValuesIn(CarTemplates::Models()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace smk
