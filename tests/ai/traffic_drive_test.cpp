// Traffic cars on real physics: the steering and torque rules, the drive along a lane at the car's
// own top speed, the snap onto the network, and a crash that ends the drive until re-placement.
#include <gtest/gtest.h>

#include <cmath>

#include "ai_scene.h"
#include "engine/audio/AudioSource.h"
#include "vehicle/WheelCollider.h"

namespace smk {
namespace {

using test::AiScene;
using test::LongRoad;

// Steering is the x part of the unit vector to the target in the car's own frame, from -1 for left
// to 1 for right. For (-30, 0, 1) the length is the root of 901, giving about -0.9994. A target
// straight behind has no sideways part and gives 0, and so must a target on the car itself, where
// there is no direction to normalize.
TEST(TrafficDrive, SteeringIsTheSidewaysPartOfTheDirectionToTheTarget) {
    Engine engine;
    GameObject* car = engine.CreateObject("Car");
    struct Case {
        float yaw;
        Vector3 target;
        float steering;
    };
    const float diag = std::sqrt(0.5f);
    for (const Case& c : {Case{0, {0, 0, -10}, 0.f},     // straight behind: drives on
                          Case{0, {0, 0, 0}, 0.f},       // on the car itself
                          Case{0, {10, 0, 10}, diag},    // ahead right
                          Case{0, {10, 0, 0}, 1.f},      // square to the right
                          Case{0, {-30, 0, 1}, -30.f / std::sqrt(901.f)},  // hard left
                          Case{90, {0, 0, -10}, 1.f},    // facing +x, -z is to its right
                          Case{180, {-10, 0, -10}, diag}}) {
        // The car stays at the origin, so each target is also the direction to it and the yaw
        // alone changes the frame. At yaw 180 the car's right is -x, which puts (-10, 0, -10)
        // ahead and to the right.
        car->transform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
        EXPECT_NEAR(RouteFollower::SteeringToward(car->transform(), c.target), c.steering, 1e-4f)
            << "yaw " << c.yaw << " target " << c.target.x << "," << c.target.z;
    }
}

TEST(TrafficDrive, TorqueStopsAtTheTopSpeedAndIsSharedByTheDrivenWheels) {
    Engine engine;
    GameObject* car = engine.CreateObject("Car");
    auto* drive = car->AddComponent<VehiclePhysics>();
    drive->Topspeed = 25.f;
    drive->currentTorque = 1000.f;
    // Asked before any wheel is assigned: the torque is split by the number of driven wheels, so
    // an empty list must give 0 rather than a division by zero.
    EXPECT_EQ(drive->WheelTorqueAt(10.f, 1.f), 0.f);  // no driven wheels
    auto* a = engine.CreateObject("A", car)->AddComponent<WheelCollider>();
    auto* b = engine.CreateObject("B", car)->AddComponent<WheelCollider>();
    drive->MotorWheels = {a, b};
    struct Case {
        float speed, throttle, torque;
    };
    // 1000 shared by two wheels is 500 each, and half throttle makes it 250. The drive doesn't
    // fade towards the top speed: it is still full at 24.99 km/h and gone at exactly 25.
    for (const Case& c : {Case{0.f, 1.f, 500.f}, Case{24.99f, 1.f, 500.f}, Case{24.99f, 0.5f, 250.f},
                          Case{25.f, 1.f, 0.f}, Case{40.f, 1.f, 0.f}})
        EXPECT_FLOAT_EQ(drive->WheelTorqueAt(c.speed, c.throttle), c.torque) << c.speed << " km/h";
    // A top speed of 0 is how a crash cuts the drive: even standing still, the car has already
    // reached its limit.
    drive->Topspeed = 0.f;
    EXPECT_EQ(drive->WheelTorqueAt(0.f, 1.f), 0.f);  // a crashed car at rest
    drive->SteeringWheels = {a};
    drive->ApplySteeringAngle(-0.4f);
    // A steering of -0.4 gives -10 degrees, which matches 25 degrees at full steering. Only wheels
    // listed in SteeringWheels turn, so `b` stays straight.
    EXPECT_FLOAT_EQ(a->steerAngle, -10.f);
    EXPECT_EQ(b->steerAngle, 0.f);
}

TEST(TrafficDrive, ACarDrivesItsLaneAtItsOwnTopSpeedWithoutEverBraking) {
    AiScene s(LongRoad());
    GameObject* car = s.AddTraffic({0, 0, 20});
    s.Seconds(25.0);
    auto* ai = car->GetComponent<CarAI>();
    const float top = AiScene::Topspeed(car);
    EXPECT_GE(top, CarAI::kMinSpeed);
    EXPECT_LE(top, CarAI::kMaxSpeed);
    EXPECT_NEAR(AiScene::SpeedKmh(car), top, 2.5f);
    const Vector3 p = car->transform().position();
    EXPECT_NEAR(p.x, 0.f, 1.5f) << "keeps to its lane";
    EXPECT_GT(p.z, 100.f);
    EXPECT_EQ(ai->curSeg, 0);
    // Waypoints lie 10 m apart from z = 0, so the index times 10 is the waypoint's z. At z = 150
    // the cursor may stand at 14, 15 or 16.
    EXPECT_NEAR(static_cast<float>(ai->curWp) * 10.f, p.z, 16.f) << "the cursor keeps up with the car";
    for (auto& w : car->GetComponent<VehiclePhysics>()->MotorWheels) EXPECT_EQ(w->brakeTorque, 0.f);
}

TEST(TrafficDrive, ASnapFacesTheNextWaypointAndAtALanesLastPointKeepsTheHeading) {
    AiScene s(LongRoad());
    GameObject* car = s.AddTraffic({0, 0, 500});
    auto* ai = car->GetComponent<CarAI>();
    EXPECT_EQ(ai->curSeg, 0);
    // z = 500 is the point with index 50. The car may be set down up to 5 m from it on either
    // axis, but its height is exactly 1 above the lane.
    EXPECT_EQ(ai->curWp, 50);
    const Vector3 p = car->transform().position();
    EXPECT_LE(std::fabs(p.x), 5.f);
    EXPECT_LE(std::fabs(p.z - 500.f), 5.f);
    EXPECT_FLOAT_EQ(p.y, 1.f);
    const Vector3 f = car->transform().forward();
    // The next waypoint is at z = 510, raised here to the car's height so that only the heading
    // counts. A dot product of 0.999 allows about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(f, (Vector3{0, 1, 510} - p).Normalized()), 0.999f);
    // Lane 1's last point is (-7, 0, 0): nothing after it to face.
    car->transform().SetRotation(Quaternion::Euler(20, 37, 10));
    ai->FindNeartestSegment({-7, 0, -3});
    EXPECT_EQ(ai->curSeg, 1);
    EXPECT_EQ(ai->curWp, 100);
    const Vector3 e = car->transform().eulerAngles();
    EXPECT_NEAR(e.y, 37.f, 0.01f);
    // Brings an angle near 360 back around 0 before comparing: 359.995 becomes -0.005, which is as
    // level as 0.005.
    EXPECT_NEAR(std::fmod(e.x + 180.f, 360.f) - 180.f, 0.f, 0.01f) << "levelled";
    EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0.f, 0.01f);
}

TEST(TrafficDrive, ACarHitByThePlayerStaysWithoutDriveUntilItIsPutBack) {
    AiScene s(LongRoad());
    GameObject* car = s.AddTraffic({0, 0, 200});
    s.Seconds(5.0);
    ASSERT_GT(AiScene::SpeedKmh(car), 10.f);
    // The player's car comes from behind at 70 km/h and runs into it.
    const Vector3 at = car->transform().position() - car->transform().forward() * 14.f;
    CarController* player = s.AddPlayer({at.x, 0.05f, at.z}, car->transform().eulerAngles().y);
    // 70 km/h is about 19.4 m/s, or 39 m in the two seconds below, enough to close the 14 m gap to
    // a slower car ahead.
    player->GetComponent<Rigidbody>()->SetVelocity(car->transform().forward() * (70.f / 3.6f));
    s.Seconds(2.0);
    EXPECT_EQ(AiScene::Topspeed(car), 0.f) << "the knock ends its drive";
    EXPECT_FALSE(car->GetComponent<VehiclePhysics>()->engineSound->isPlaying());
    // The player moves away; the car rolls to a halt and stays, even with its waypoint in reach.
    player->GetComponent<Rigidbody>()->SetPosition({300, 1, 0});
    // Sampled once a second for a minute, so that a drive coming back for a while would be caught,
    // not just one still on at the end.
    for (int i = 0; i < 60; ++i) {
        s.Seconds(1.0);
        for (auto& w : car->GetComponent<VehiclePhysics>()->MotorWheels) ASSERT_EQ(w->motorTorque, 0.f);
    }
    const Vector3 rest = car->transform().position();
    s.Seconds(5.0);
    EXPECT_LT(Vector3::Distance(rest, car->transform().position()), 1.f) << "at rest";
    EXPECT_EQ(AiScene::Topspeed(car), 0.f);
    auto* ai = car->GetComponent<CarAI>();
    // Snapping the car to the road near where it stands is enough to end the crashed state: it
    // gets a new top speed and its engine sound back.
    ai->FindNeartestSegment(car->transform().position());
    EXPECT_GE(AiScene::Topspeed(car), CarAI::kMinSpeed);
    EXPECT_TRUE(car->GetComponent<VehiclePhysics>()->engineSound->isPlaying());
    s.Seconds(8.0);
    EXPECT_GT(AiScene::SpeedKmh(car), 15.f) << "drives again after the re-placement";
}

TEST(TrafficDrive, ATrafficCarTouchedByAPoliceCarKeepsDriving) {
    AiScene s(LongRoad());
    GameObject* car = s.AddTraffic({0, 0, 300});
    GameObject* police = s.AddPolice({0, 0, 100});
    const float top = AiScene::Topspeed(car);
    // The collision handler is called directly and no time is stepped, so the cars never really
    // meet and a changed top speed can only come from the handler. It must tell a police car,
    // which is ignored, from another traffic car, which ends the drive.
    car->GetComponent<CarAI>()->OnCollisionEnter(test::TouchBy(police));
    EXPECT_EQ(AiScene::Topspeed(car), top);
    GameObject* other = s.AddTraffic({-7, 0, 600});
    car->GetComponent<CarAI>()->OnCollisionEnter(test::TouchBy(other));
    EXPECT_EQ(AiScene::Topspeed(car), 0.f) << "another traffic car does stop it";
}

}  // namespace
}  // namespace smk

namespace smk {
namespace {

TEST(TrafficDrive, TheWheelSetUpGivesEveryWheelTheOriginalTrafficValues) {
    test::AiScene s(test::LongRoad());
    GameObject* car = s.AddTraffic({0, 0, 20});
    car->GetComponent<CarAI>()->SetupWheelCollider();
    const auto wheels = car->GetComponentsInChildren<WheelCollider>(true);
    // Stops the test here if the count is wrong; with an empty list the loop would check nothing
    // and pass.
    ASSERT_EQ(wheels.size(), 4u);
    for (WheelCollider* w : wheels) {
        // Exact comparison works because these are plain constants that no simulation step has
        // touched. Most differ from the collider's own defaults, such as a mass of 20 and a spring
        // of 35000, so they show that the set-up has run.
        EXPECT_EQ(w->mass, 200.f);
        EXPECT_EQ(w->wheelDampingRate, 0.8f);
        EXPECT_EQ(w->suspensionSpring.spring, 65000.f);
        EXPECT_EQ(w->suspensionSpring.damper, 2500.f);
        EXPECT_EQ(w->suspensionSpring.targetPosition, 0.5f);
        EXPECT_EQ(w->forwardFriction.extremumSlip, 0.3f);
        EXPECT_EQ(w->forwardFriction.asymptoteValue, 0.75f);
        EXPECT_EQ(w->forwardFriction.stiffness, 2.5f);
        EXPECT_EQ(w->sidewaysFriction.extremumSlip, 0.2f);
        EXPECT_EQ(w->sidewaysFriction.asymptoteSlip, 0.65f);
        EXPECT_EQ(w->sidewaysFriction.stiffness, 1.5f);
    }
}

}  // namespace
}  // namespace smk
