// A race on flat ground with real cars: the trigger, the grid of six slots and of one, the player
// held for the count-down, a trigger entered twice, any car starting it, the race run to its end
// and cleaned up, the player leaving the course.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SetupBehaviour.h"
#include "race_test_scene.h"
#include "stunts/NearMissManager.h"
#include "stunts/OutOfMapRespawn.h"
#include "stunts/SpeedTrap.h"
#include "vehicle/CarAIDriver.h"

namespace smk {
namespace {

using race_test::RaceScene;
using Phase = EventManager::Phase;

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(RaceEvent, TheTriggerSwitchesTheEventOnAndItselfOffWhenACarDrivesIn) {
    RaceScene s(6);
    s.Seconds(0.5);
    EXPECT_FALSE(s.eventObj->activeSelf());
    s.RollIntoGate(*s.player);
    s.Seconds(0.5);
    EXPECT_TRUE(s.eventObj->activeSelf());
    EXPECT_FALSE(s.trigger->gameObject().activeSelf());
    EXPECT_EQ(s.trigger->fired(), 1);
    EXPECT_EQ(s.race->phase(), Phase::Grid);
}

TEST(RaceEvent, AGridOfSixSlotsGivesFiveOpponentsAndPutsThePlayerOnTheSixth) {
    RaceScene s(6);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Grid, 1.0);
    s.Seconds(EventManager::kGridDelay - 0.1);
    EXPECT_TRUE(s.race->opponentsCarControllers.empty()) << "the grid waits two seconds";
    s.Seconds(0.2);
    ASSERT_EQ(s.race->phase(), Phase::Held);
    ASSERT_EQ(s.race->opponentsCarControllers.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        CarController* car = s.race->opponentsCarControllers[i].Get();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->gameObject().IsChildOf(s.race->OpponentContainer.Get()));
        EXPECT_LT(FlatDistance(car->transform().position(), s.race->SpawnPoints[i]->transform().position()), 0.5f);
        EXPECT_TRUE(car->NGear()) << "held in neutral";
        auto* ai = car->gameObject().GetComponent<CarAIDriver>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->navigationMode, CarAIDriver::NavigationMode::FollowWaypoints);
        EXPECT_EQ(ai->waypointsContainer.Get(), s.route);
        EXPECT_FLOAT_EQ(ai->nextWaypointPassDistance, 10.0f);
        EXPECT_FALSE(ai->smoothedSteer);
        EXPECT_TRUE(ai->useRaycasts);
        EXPECT_FLOAT_EQ(ai->raycastLength, 5.0f);
        EXPECT_FLOAT_EQ(ai->raycastAngle, 10.0f);
        // What only the player's car does is not on an opponent.
        EXPECT_EQ(car->gameObject().GetComponent<SetupBehaviour>(), nullptr);
        EXPECT_EQ(car->gameObject().GetComponent<NearMissManager>(), nullptr);
        EXPECT_EQ(car->gameObject().GetComponent<OutOfMapRespawn>(), nullptr);
    }
    // One marker per opponent, following it.
    int markers = 0;
    for (auto* p : s.engine.FindObjectsOfType<MiniMapFollowPlayer>()) {
        ++markers;
        EXPECT_TRUE(p->Target);
        EXPECT_TRUE(p->gameObject().IsChildOf(s.race->OpponentContainer.Get()));
    }
    EXPECT_EQ(markers, 5);
    EXPECT_EQ(s.race->playerCarController.Get(), s.player);
    EXPECT_LT(FlatDistance(s.player->transform().position(), s.race->SpawnPoints[5]->transform().position()), 0.3f);
    EXPECT_TRUE(s.player->NGear());
    EXPECT_EQ(s.race->entrantCount(), 6);
}

TEST(RaceEvent, AGridOfOneSlotGivesNoOpponentsAndOnlyMovesAndHoldsThePlayer) {
    RaceScene s(1);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Held, 5.0);
    ASSERT_EQ(s.race->phase(), Phase::Held);
    EXPECT_TRUE(s.race->opponentsCarControllers.empty());
    EXPECT_EQ(s.race->OpponentContainer->childCount(), 0);
    EXPECT_EQ(VehicleRegistry::Of(s.engine).Vehicles().size(), 1u);
    EXPECT_LT(FlatDistance(s.player->transform().position(), s.race->SpawnPoints[0]->transform().position()), 0.3f);
    EXPECT_TRUE(s.player->NGear());
    s.Until(Phase::Racing, 5.0);
    EXPECT_FALSE(s.player->NGear());
}

// Full throttle from the moment the trigger fires: the car gains no speed while the grid is laid,
// stands on its slot through the count-down, and drives off at the release, 5 s after the start.
TEST(RaceEvent, ThePlayersCarCannotMoveForFiveSecondsAfterTheEventStarts) {
    RaceScene s(6);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Grid, 1.0);
    s.Drive(*s.player, 1.0f);
    const float entered = s.player->speed();
    float fastest = 0.0f;
    while (s.race->phase() == Phase::Grid) {
        s.Steps(1);
        fastest = std::max(fastest, s.player->speed());
    }
    EXPECT_LE(fastest, entered + 0.5f) << "out of gear at full throttle";
    s.Steps(5);  // settled on its slot after the 1 m drop
    const Vector3 slot = s.player->transform().position();
    double held = 0.0;
    float moved = 0.0f;
    while (s.race->phase() == Phase::Held && held < 5.0) {
        s.Steps(1);
        held += race_test::kStep;
        moved = std::max(moved, FlatDistance(s.player->transform().position(), slot));
    }
    EXPECT_NEAR(held, EventManager::kCountdown - 0.1, 0.15);
    EXPECT_LT(moved, 0.2f) << "held in neutral at full throttle";
    s.Seconds(3.0);
    EXPECT_GT(FlatDistance(s.player->transform().position(), slot), 5.0f) << "released, it drives off";
}

// The player's car and another car into the gate together, and again a second later: one race.
TEST(RaceEvent, ATriggerEnteredTwiceStartsOneRace) {
    RaceScene s(6);
    GameObject* other = s.Spawn("Bison", {8, 0.05f, race_test::kGateZ - 40});
    ASSERT_NE(other, nullptr);
    s.Steps(2);
    s.RollIntoGate(*s.player, -4.0f);
    s.RollIntoGate(*other->GetComponent<CarController>(), 4.0f);
    s.Seconds(0.5);
    s.RollIntoGate(*s.player, -4.0f);
    s.Seconds(0.5);
    EXPECT_EQ(s.trigger->fired(), 1);
    s.Until(Phase::Held, 3.0);
    EXPECT_EQ(s.race->opponentsCarControllers.size(), 5u);
}

TEST(RaceEvent, AnyCarOfTheVehiclePackageStartsTheEventButNothingElseDoes) {
    RaceScene s(3);
    GameObject* crate = s.engine.CreateObject("Crate");
    crate->transform().SetPosition({0, 1, race_test::kGateZ - 5});
    crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    crate->AddComponent<Rigidbody>()->SetVelocity({0, 0, 6});
    s.Seconds(2.0);
    EXPECT_FALSE(s.eventObj->activeSelf()) << "a box is no car";
    GameObject* rival = s.Spawn("Dune", {10, 0.05f, race_test::kGateZ - 40});
    s.Steps(2);
    s.RollIntoGate(*rival->GetComponent<CarController>(), 6.0f);
    s.Seconds(0.5);
    EXPECT_TRUE(s.eventObj->activeSelf()) << "a car that is not the player's starts it too";
    s.Until(Phase::Held, 3.0);
    EXPECT_EQ(s.race->opponentsCarControllers.size(), 2u);
    EXPECT_EQ(s.race->playerCarController.Get(), s.player) << "and the player's car takes the last slot";
}

// An opponent is a car of the same package as the player's: crossing a speed trap at speed it
// pays the player nothing; the player's own car crossing the same trap does.
TEST(RaceEvent, ASpeedTrapCountsThePlayersCarAndNotAnOpponent) {
    RaceScene s(1);
    GameObject* trapObj = s.engine.CreateObject("Trap");
    trapObj->transform().SetPosition({100, 2, 0});
    auto* box = trapObj->AddComponent<BoxCollider>();
    box->SetSize({2, 4, 30});
    box->SetTrigger(true);
    auto* trap = trapObj->AddComponent<SpeedTrap>();
    GameObject* rival = s.Spawn("Dune", {90, 0.05f, 0});
    s.Steps(2);
    auto through = [&](CarController& car, float z) {
        Rigidbody& body = *car.rigidbody();
        body.SetPosition({92, 0.05f, z});
        body.SetRotation(Quaternion::Euler(0, 90, 0));
        body.SetVelocity({30, 0, 0});  // 108 km/h
        s.Seconds(0.5);
    };
    through(*rival->GetComponent<CarController>(), 5.0f);
    EXPECT_LT(trap->lastSpeed(), 0.0f) << "not measured";
    through(*s.player, -5.0f);
    EXPECT_GT(trap->lastSpeed(), 80.0f);
    EXPECT_GT(trap->lastPoints(), 0);
}

}  // namespace
}  // namespace smk
