// The race AI: it takes the car over, drives round its way points in order, moving on within the
// pass distance, and its obstacle rays see what is ahead.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "vehicle/CarAIDriver.h"
#include "vehicle/WaypointRoute.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

WaypointRoute* Square(Scene& s, float half) {
    GameObject* obj = s.engine.CreateObject("Route");
    auto* route = obj->AddComponent<WaypointRoute>();
    route->waypoints = {{0, 0, half}, {half, 0, half}, {half, 0, -half}, {0, 0, -half}};
    return route;
}

TEST(CarAIDriver, DrivesRoundItsRouteInOrder) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    WaypointRoute* route = Square(s, 60.0f);
    auto* ai = car.root->AddComponent<CarAIDriver>();
    ai->waypointsContainer = route;
    ai->nextWaypointPassDistance = 10.0f;
    ai->useRaycasts = false;
    ai->maximumSpeed = 70.0f;
    EXPECT_TRUE(car.controller->externalController);
    std::vector<int> visited{ai->currentWaypointIndex};
    for (int i = 0; i < 60 * 50 && ai->lap == 0; ++i) {
        s.Steps(1);
        if (ai->currentWaypointIndex != visited.back()) visited.push_back(ai->currentWaypointIndex);
    }
    EXPECT_EQ(ai->lap, 1);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0}));
    ai->SetEnabled(false);
    EXPECT_FALSE(car.controller->externalController);
}

TEST(CarAIDriver, ItsRaysSeeAWallAheadAndItBrakesForIt) {
    Scene s;
    s.Ground();
    BuiltCar car = s.Car();
    GameObject* wall = s.engine.CreateObject("Wall");
    wall->transform().SetPosition({0.0f, 1.0f, 40.0f});
    wall->AddComponent<BoxCollider>()->SetSize({20.0f, 2.0f, 1.0f});
    WaypointRoute* route = Square(s, 200.0f);
    auto* ai = car.root->AddComponent<CarAIDriver>();
    ai->waypointsContainer = route;
    ai->obstacleLayers = LayerMask::FromLayer(0);
    ai->raycastLength = 12.0f;
    bool braked = false;
    for (int i = 0; i < 10 * 50 && !braked; ++i) {
        s.Steps(1);
        braked = ai->obstacleAhead() && car.controller->brakeInput > 0.0f;
    }
    EXPECT_TRUE(braked);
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
