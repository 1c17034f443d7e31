// The map's challenges in the real driving scene: speed traps with signs on the ring highway,
// ramps with their bursts, the spark pool, the near-miss detector and the out-of-map guard on the
// player's car, and a respawn from below the map that happens once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive_session.h"

#include "../core/vehicle_setup_scene.h"
#include "core/GameplaySceneManager.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "ai/PoliceAI.h"
#include "ai/TrafficManager.h"
#include "stunts/NearMissManager.h"
#include "stunts/NearMissTraffic.h"
#include "stunts/ObjectPoolingManager.h"
#include "stunts/OutOfMapRespawn.h"
#include "stunts/RampEffect.h"
#include "stunts/SpeedTrap.h"
#include "stunts/SpeedTrapSign.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

using drive_session::kFrame;

struct Drive : drive_session::DriveSession {
    Drive() { LoadFreeRoam(1.0); }
    GameplaySceneManager& Scene() { return *GameplaySceneManager::Instance; }
    void Drop(CarController* car, float y) {
        Rigidbody& body = *car->rigidbody();
        body.SetPosition({body.position().x, y, body.position().z});
        body.SetVelocity(Vector3::zero);
    }
    // Times the respawn gate closed while stepping.
    int RespawnsOver(double seconds) {
        int closed = 0;
        bool was = Scene().allowSpawn;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            engine.Frame(kFrame);
            if (was && !Scene().allowSpawn) ++closed;
            was = Scene().allowSpawn;
        }
        return closed;
    }
};

TEST(WorldChallenges, TheMapHoldsSpeedTrapsWithSignsRampsAndTheSparkPool) {
    Drive d;
    int traps = 0;
    for (int i = 0; GameObject* g = d.engine.Find("SpeedTrap_" + std::to_string(i)); ++i) {
        SpeedTrap* trap = g->GetComponent<SpeedTrap>();
        ASSERT_NE(trap, nullptr);
        EXPECT_TRUE(trap->Sign);
        ++traps;
    }
    EXPECT_EQ(traps, 4);  // one on each straight of the ring highway
    EXPECT_NE(d.engine.FindObjectOfType<RampEffect>(), nullptr);
    ObjectPoolingManager* pool = d.engine.FindObjectOfType<ObjectPoolingManager>(true);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(d.Scene().poolingManager.Get(), pool);
    EXPECT_NE(pool->GetAvailableContactSpark(), nullptr);
    ASSERT_NE(d.Car(), nullptr);
    EXPECT_NE(d.Car()->GetComponent<NearMissManager>(), nullptr);
    ASSERT_NE(d.Car()->GetComponent<OutOfMapRespawn>(), nullptr);
    EXPECT_FLOAT_EQ(d.Car()->GetComponent<OutOfMapRespawn>()->RespawnHeight, VehicleSettings::Of(d.engine).respawnHeight);
}

TEST(WorldChallenges, FallingBelowTheMapRespawnsOnceOntoASpawnPoint) {
    Drive d;
    CarController* car = d.Car();
    ASSERT_NE(car, nullptr);
    const float below = VehicleSettings::Of(d.engine).respawnHeight - 5.0f;
    d.Drop(car, below);
    // The car keeps falling through the fade: every frame asks again, only the first counts.
    EXPECT_EQ(d.RespawnsOver(3.0), 1);
    EXPECT_TRUE(d.Scene().allowSpawn);
    EXPECT_GT(car->transform().position().y, -1.0f);
}

TEST(WorldChallenges, AnotherPlayersCarBelowTheMapDoesNotRespawnTheLocalPlayer) {
    Drive d;
    d.engine.services().Set<IRoomClient>(std::make_shared<test::JoinedRoomClient>());
    d.Scene().IsMultiplayerEnabled = true;
    // The guard as it sits on a car of another player in the room: its view is not ours.
    GameObject* theirs = d.engine.CreateObject("TheirCar");
    theirs->AddComponent<NetworkView>()->ownerActor = 2;
    theirs->AddComponent<OutOfMapRespawn>();
    theirs->transform().SetPosition({0.0f, VehicleSettings::Of(d.engine).respawnHeight - 50.0f, 0.0f});
    EXPECT_EQ(d.RespawnsOver(1.0), 0);
    // Ours below the map does.
    theirs->GetComponent<NetworkView>()->ownerActor = 1;
    EXPECT_EQ(d.RespawnsOver(1.0), 1);
}

TEST(WorldChallenges, TheSpawnCarCrossingTheSouthTrapFastPaysAndLightsItsSign) {
    Drive d;
    d.engine.StepSeconds(1.5, kFrame);  // the scoring wakes 2 s into the drive
    CarController* car = d.Car();
    ASSERT_NE(car, nullptr);
    SpeedTrap* hit = nullptr;
    for (int i = 0; GameObject* g = d.engine.Find("SpeedTrap_" + std::to_string(i)); ++i) {
        const Vector3 p = g->transform().position();
        Rigidbody& body = *car->rigidbody();
        // 40 m before the trap along its road, heading through it at 160 km/h.
        const Vector3 along = g->transform().forward();
        body.SetPosition(Vector3(p.x, 0.1f, p.z) - along * 40.0f);
        body.SetRotation(g->transform().rotation());
        body.SetVelocity(along * (160.0f / 3.6f));
        hit = g->GetComponent<SpeedTrap>();
        break;
    }
    ASSERT_NE(hit, nullptr);
    d.engine.StepSeconds(1.5, kFrame);
    ASSERT_GT(hit->lastSpeed(), 80.0f);
    EXPECT_GT(hit->lastPoints(), 0);
    EXPECT_EQ(hit->Sign->shownSpeed(), static_cast<int>(hit->lastSpeed()));
    EXPECT_GE(StuntManager::Of(d.engine)->ActualStuntPoints.Get(), hit->lastPoints());
}

TEST(WorldChallenges, ACarDrivenUpARampSetsItsBurstsOff) {
    Drive d;
    GameObject* ramp = d.engine.Find("RampEffect_0");
    ASSERT_NE(ramp, nullptr);
    RampEffect* fx = ramp->GetComponentInChildren<RampEffect>();
    ASSERT_NE(fx, nullptr);
    Rigidbody& body = *d.Car()->rigidbody();
    const Vector3 ahead = ramp->transform().forward();
    body.SetPosition(ramp->transform().position() - ahead * 15.0f + Vector3(0.0f, 0.1f, 0.0f));
    body.SetRotation(ramp->transform().rotation());
    body.SetAngularVelocity(Vector3::zero);
    body.SetVelocity(ahead * (70.0f / 3.6f));
    d.engine.StepSeconds(2.0, kFrame);
    EXPECT_EQ(fx->sequences(), 1);
    EXPECT_FALSE(fx->isDoing);
}

TEST(WorldChallenges, APassOfTrafficCallsTheSceneTrafficsPoliceAboutOneTimeInTwo) {
    Drive d;
    d.engine.StepSeconds(3.0, kFrame);  // the traffic and police are out
    TrafficManager* traffic = d.Scene().trafficManager.Get();
    ASSERT_NE(traffic, nullptr);
    ASSERT_EQ(traffic->PoliceVehiclesObjects.size(), 3u);
    GameObject& player = d.Car()->gameObject();
    auto calmDown = [&] {
        for (const Ref<GameObject>& p : traffic->PoliceVehiclesObjects) p->GetComponent<PoliceAI>()->isChasing = false;
    };
    constexpr int kPasses = 60;
    int chases = 0;
    for (int i = 0; i < kPasses; ++i) {
        calmDown();
        NearMissTraffic::CallPolice(d.engine, {NearMissTraffic::Kind::Traffic, {}}, player);
        chases += traffic->IsPlayerChased() ? 1 : 0;
    }
    EXPECT_GT(chases, kPasses / 4);
    EXPECT_LT(chases, 3 * kPasses / 4);
    // Past a police car, that police car always.
    calmDown();
    PoliceAI* second = traffic->PoliceVehiclesObjects[1]->GetComponent<PoliceAI>();
    NearMissTraffic::CallPolice(d.engine, {NearMissTraffic::Kind::Police, second}, player);
    EXPECT_TRUE(second->isChasing);
    EXPECT_EQ(second->target.Get(), &player);
    EXPECT_FALSE(traffic->PoliceVehiclesObjects[0]->GetComponent<PoliceAI>()->isChasing);
}

}  // namespace
}  // namespace smk
