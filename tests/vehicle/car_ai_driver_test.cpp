// The race AI: it takes the car over, drives round its way points in order, moving on within the
// pass distance, and its obstacle rays see what is ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "vehicle/CarAIDriver.h"
#include "vehicle/WaypointRoute.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

// A route object through these way points.
WaypointRoute* Route(Scene& s, std::vector<Vector3> points) {
    auto* route = s.engine.CreateObject("Route")->AddComponent<WaypointRoute>();
    route->waypoints = std::move(points);
    return route;
}

WaypointRoute* Square(Scene& s, float half) {
    return Route(s, {{0, 0, half}, {half, 0, half}, {half, 0, -half}, {0, 0, -half}});
}

// The race AI put in charge of `car` along `route`; without rays it does not look ahead.
CarAIDriver* Driver(const BuiltCar& car, WaypointRoute* route, bool rays) {
    auto* ai = car.root->AddComponent<CarAIDriver>();
    ai->waypointsContainer = route;
    ai->useRaycasts = rays;
    return ai;
}

TEST(CarAIDriver, DrivesRoundItsRouteInOrder) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    WaypointRoute* route = Square(s, 60.0f);
    auto* ai = Driver(car, route, false);
    ai->nextWaypointPassDistance = 10.0f;
    ai->maximumSpeed = 70.0f;
    EXPECT_EQ(car.controller->inputSource(), ai);
    std::vector<int> visited{ai->currentWaypointIndex};
    for (int i = 0; i < 60 * 50 && ai->lap == 0; ++i) {
        s.Steps(1);
        if (ai->currentWaypointIndex != visited.back()) visited.push_back(ai->currentWaypointIndex);
    }
    EXPECT_EQ(ai->lap, 1);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0}));
    ai->SetEnabled(false);
    EXPECT_EQ(car.controller->inputSource(), nullptr);
}

// A dead end it cannot steer out of: the rays see the wall ahead, the car brakes and stops short
// of it, and once held up there for the stuck time it reverses out.
TEST(CarAIDriver, ItsRaysSeeAWallAheadAndItBrakesForIt) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    auto wall = [&](Vector3 at, Vector3 size) {
        GameObject* w = s.engine.CreateObject("Wall");
        w->transform().SetPosition(at);
        w->AddComponent<BoxCollider>()->SetSize(size);
    };
    wall({0.0f, 1.0f, 40.0f}, {16.0f, 2.0f, 1.0f});
    wall({-8.0f, 1.0f, 15.0f}, {1.0f, 2.0f, 50.0f});
    wall({8.0f, 1.0f, 15.0f}, {1.0f, 2.0f, 50.0f});
    WaypointRoute* route = Square(s, 200.0f);
    auto* ai = Driver(car, route, true);
    ai->obstacleLayers = LayerMask::FromLayer(0);
    ai->raycastLength = 12.0f;
    bool braked = false;
    float nearest = 1e9f;
    int i = 0;
    for (; i < 20 * 50 && !ai->reversing(); ++i) {
        s.Steps(1);
        braked = braked || (ai->obstacleAhead() && car.controller->inputs().brake > 0.0f);
        nearest = std::min(nearest, 39.5f - car.root->transform().position().z);
    }
    EXPECT_TRUE(braked);
    EXPECT_GT(nearest, 1.0f);  // the car's origin is about half its length behind its nose
    ASSERT_TRUE(ai->reversing());
    EXPECT_EQ(ai->stuckRecoveries(), 1);
    float backwards = 0.0f;
    for (int k = 0; k < 75; ++k) {
        s.Steps(1);
        backwards = std::min(backwards, car.controller->forwardSpeed());
    }
    EXPECT_LT(backwards, -1.0f);
}

// A route straight on, but the driver's point is far behind the car: it gives that point up and
// takes the nearest one ahead instead of turning round for it.
TEST(CarAIDriver, AMissedPointIsGivenUpForTheNearestAhead) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 100.0f});
    WaypointRoute* route = Route(s, {});
    for (int k = 0; k < 12; ++k) route->waypoints.push_back({0.0f, 0.0f, 50.0f * static_cast<float>(k)});
    route->closed = false;
    auto* ai = Driver(car, route, false);
    ai->currentWaypointIndex = 0;
    s.Steps(1);
    car.controller->rigidbody()->SetVelocity({0.0f, 0.0f, 60.0f / 3.6f});
    float slowest = 1e9f;
    for (int i = 0; i < 4 * 50; ++i) {
        s.Steps(1);
        slowest = std::min(slowest, car.controller->forwardSpeed());
    }
    EXPECT_EQ(ai->retargets(), 1);
    EXPECT_GE(ai->currentWaypointIndex, 3);
    EXPECT_GT(slowest, 5.0f);  // it never stopped to turn round
}

// A long straight into a hairpin: the driver brakes before it from the corner's radius, so it
// reaches the corner at about the speed the corner allows, and drives on round it.
TEST(CarAIDriver, BrakesForTheCornerAheadFromItsRadius) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    WaypointRoute* route = Route(s, {{0, 0, 100}, {0, 0, 300}, {30, 0, 300}, {30, 0, 100}, {30, 0, -100}, {0, 0, -100}});
    auto* ai = Driver(car, route, false);
    ai->maximumSpeed = 150.0f;
    const float cornerSpeed = std::sqrt(ai->cornerGrip * route->CornerRadius(1)) * 3.6f;
    float fastest = 0.0f;
    float atCorner = -1.0f;
    for (int i = 0; i < 40 * 50 && ai->currentWaypointIndex < 2; ++i) {
        s.Steps(1);
        fastest = std::max(fastest, car.controller->speed());
        atCorner = car.controller->speed();
    }
    EXPECT_EQ(ai->currentWaypointIndex, 2);
    EXPECT_GT(fastest, cornerSpeed + 40.0f);
    EXPECT_LT(atCorner, cornerSpeed * 1.3f);
    for (int i = 0; i < 60 * 50 && ai->lap == 0; ++i) s.Steps(1);
    EXPECT_EQ(ai->lap, 1);
    EXPECT_EQ(ai->stuckRecoveries(), 0);
}

// A box on the route: the side rays steer the car round it and the lap is completed.
TEST(CarAIDriver, SteersRoundABoxOnItsRoute) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    GameObject* box = s.engine.CreateObject("Box");
    box->transform().SetPosition({0.0f, 1.0f, 45.0f});
    box->AddComponent<BoxCollider>()->SetSize({2.5f, 2.0f, 2.5f});
    WaypointRoute* route = Square(s, 90.0f);
    auto* ai = Driver(car, route, true);
    ai->obstacleLayers = LayerMask::FromLayer(0);
    ai->maximumSpeed = 80.0f;
    int touching = 0;
    for (int i = 0; i < 90 * 50 && ai->lap == 0; ++i) {
        s.Steps(1);
        const Vector3 p = car.root->transform().position();
        if (std::fabs(p.x) < 2.2f && std::fabs(p.z - 45.0f) < 3.3f) ++touching;
    }
    EXPECT_EQ(ai->lap, 1);
    EXPECT_EQ(touching, 0);
}

// A race grid holds its cars in neutral for the count-down: waiting there is not being stuck,
// so at the release the car drives off forward instead of reversing out.
TEST(CarAIDriver, ACarHeldInNeutralWaitsForItsStartAndDrivesOffForward) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    WaypointRoute* route = Square(s, 60.0f);
    auto* ai = Driver(car, route, false);
    car.controller->drivetrain.neutralHold = true;
    s.Steps(static_cast<int>(3.0f * 50));  // longer than the stuck time
    EXPECT_FALSE(ai->reversing());
    EXPECT_EQ(ai->stuckRecoveries(), 0);
    car.controller->drivetrain.neutralHold = false;
    const Vector3 start = car.root->transform().position();
    s.Steps(50);
    EXPECT_GT(car.controller->forwardSpeed(), 1.0f);
    EXPECT_GT(car.root->transform().position().z - start.z, 1.0f) << "off towards its first point";
}

TEST(WaypointRoute, CornerRadiusComesFromTheTurnAndTheShorterLeg) {
    Scene s;
    auto* route = s.engine.CreateObject("Route")->AddComponent<WaypointRoute>();
    route->waypoints = {{0, 0, 0}, {0, 0, 100}, {40, 0, 100}, {40, 0, 0}};
    // A right angle with a 40 m leg: a circle touching both legs 20 m from the corner.
    EXPECT_NEAR(route->CornerRadius(1), 20.0f, 1e-3f);
    route->waypoints = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
    route->closed = false;
    EXPECT_GE(route->CornerRadius(1), WaypointRoute::kStraightRadius);
    EXPECT_GE(route->CornerRadius(0), WaypointRoute::kStraightRadius);
    EXPECT_EQ(route->Previous(0), -1);
}

TEST(WaypointRoute, TakesItsChildrenAndFindsTheNearestPoint) {
    Scene s;
    GameObject* obj = s.engine.CreateObject("Route");
    for (float z : {0.0f, 10.0f, 20.0f}) s.engine.CreateObject("Point", obj)->transform().SetPosition({0, 0, z});
    auto* route = obj->AddComponent<WaypointRoute>();
    route->CollectChildren();
    ASSERT_EQ(route->count(), 3);
    EXPECT_EQ(route->Nearest({1, 0, 12}), 1);
    EXPECT_EQ(route->Next(2), 0);
    route->closed = false;
    EXPECT_EQ(route->Next(2), -1);
}

}  // namespace
}  // namespace smk
