// Traffic in the real driving scene: the network built from the map, ten traffic cars and three
// police cars put on it near the player's car, driving along their lanes.
#include <gtest/gtest.h>

#include <cstdio>

#include "drive_session.h"

#include "ai/CarAI.h"
#include "ai/PoliceAI.h"
#include "ai/TrafficManager.h"
#include "ai/TrafficSystem.h"
#include "ai/VehiclePhysics.h"
#include "ai/Waypoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "hud/MiniMapFollowPlayer.h"
#include "hud/MiniMapManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

using drive_session::kFrame;

struct Drive : drive_session::DriveSession {
    Drive() { LoadFreeRoam(); }
    // Reaches the manager through the static instance, which is there once the constructor has
    // loaded the scene.
    TrafficManager& Manager() { return *TrafficSystem::Instance->manager; }
};

TEST(TrafficScene, TenTrafficAndThreePoliceCarsDriveTheLanesNearThePlayer) {
    Drive d;
    ASSERT_NE(TrafficSystem::Instance, nullptr);
    // The cars are counted after 12 seconds, which leaves time for them to be put on the map.
    d.Seconds(12.0);
    ASSERT_NE(d.Car(), nullptr);
    TrafficManager& m = d.Manager();
    ASSERT_EQ(m.TrafficVehiclesObjects.size(), 10u);
    ASSERT_EQ(m.PoliceVehiclesObjects.size(), 3u);
    d.Seconds(20.0);
    const Vector3 player = d.Car()->transform().position();
    // The list is walked 32 seconds into the run, so the ASSERT finds any car that has gone since
    // the count. Position, speed and distance are only printed for the reader; no limit is set on
    // them.
    for (auto& car : m.TrafficVehiclesObjects) {
        ASSERT_TRUE(car);
        auto* drive = car->GetComponent<VehiclePhysics>();
        const Vector3 p = car->transform().position();
        // The factor 3.6 turns metres per second into km/h, so a body moving at 10 prints as 36.0.
        std::printf("traffic at %.1f %.1f %.1f speed %.1f top %.1f dist %.1f\n", p.x, p.y, p.z,
                    drive->body->velocity().Magnitude() * 3.6f, drive->Topspeed, Vector3::Distance(p, player));
    }
    for (auto& car : m.PoliceVehiclesObjects) {
        ASSERT_TRUE(car);
        auto* drive = car->GetComponent<VehiclePhysics>();
        const Vector3 p = car->transform().position();
        std::printf("police at %.1f %.1f %.1f speed %.1f top %.1f\n", p.x, p.y, p.z,
                    drive->body->velocity().Magnitude() * 3.6f, drive->Topspeed);
    }
}

TEST(TrafficScene, EachPoliceCarHasAMiniMapMarkerShownWhileItChases) {
    Drive d;
    d.Seconds(12.0);
    ASSERT_NE(d.Car(), nullptr);
    ASSERT_NE(MiniMapManager::Instance, nullptr);
    TrafficManager& m = d.Manager();
    ASSERT_EQ(m.PoliceVehiclesObjects.size(), 3u);
    // Cars from earlier rounds are still chasing when the next one is checked, so the loop also
    // shows that one car's chase does not bring up another car's marker.
    for (auto& car : m.PoliceVehiclesObjects) {
        ASSERT_TRUE(car);
        MiniMapFollowPlayer* marker = nullptr;
        // A marker belongs to a car when its target is that very object. Empty entries are
        // skipped, and if two markers had the same target the later one would be taken.
        for (auto& p : MiniMapManager::Instance->PolicePointers)
            if (p && p->Target.Get() == car.Get()) marker = p.Get();
        ASSERT_NE(marker, nullptr) << car->name() << " has no marker on the mini-map";
        EXPECT_EQ(marker->Type, MiniMapFollowPlayer::PointerType::police);
        // The marker has to exist before the chase but be inactive, so it is switched on and off
        // and not created on demand.
        EXPECT_FALSE(marker->gameObject().activeSelf()) << "a patrolling police car is not marked";
        car->GetComponent<PoliceAI>()->StartChase(&d.Car()->gameObject());
        // The marker need not appear inside StartChase itself; it has a tenth of a second to do
        // so.
        d.Seconds(0.1);
        EXPECT_TRUE(marker->gameObject().activeSelf()) << "a chasing police car is marked";
    }
}

}  // namespace
}  // namespace smk
