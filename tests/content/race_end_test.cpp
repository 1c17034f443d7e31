// A race on flat ground run to its end with real cars: the finish order and times, the results,
// the clean-up (opponents, markers, the event off, the trigger armed again), a second race from
// the same trigger, the player leaving the course, a car swap on the grid.
#include <gtest/gtest.h>

#include <cmath>

#include "race_test_scene.h"
#include "vehicle/CarAIDriver.h"

namespace smk {
namespace {

using race_test::RaceScene;
using Phase = EventManager::Phase;

// The player's car driven down the straight route by the package's AI driver, like the others.
void DriveThePlayer(RaceScene& s) {
    auto* ai = s.player->gameObject().AddComponent<CarAIDriver>();
    ai->waypointsContainer = s.route;
}

TEST(RaceEnd, EveryCarThroughTheFinishEndsTheRaceWithResultsInFinishingOrder) {
    RaceScene s(4, 250.0f);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Racing, 8.0);
    ASSERT_EQ(s.race->phase(), Phase::Racing);
    DriveThePlayer(s);
    s.Until(Phase::Results, 90.0);
    ASSERT_EQ(s.race->phase(), Phase::Results);
    EXPECT_FALSE(s.race->abandoned());
    const auto& results = s.race->results();
    ASSERT_EQ(results.size(), 4u);
    int players = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_GT(results[i].time, 0.0) << "every car finished";
        EXPECT_FLOAT_EQ(results[i].distance, s.race->course().RaceLength());
        if (i > 0) {
            EXPECT_GE(results[i].time, results[i - 1].time);
        }
        players += results[i].player ? 1 : 0;
    }
    EXPECT_EQ(players, 1);
    // The player's place paid its bonus.
    int place = 0;
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].player) place = static_cast<int>(i);
    EXPECT_EQ(s.race->rewardPaid(), EventManager::kPlaceBonus[place]);
}

TEST(RaceEnd, TheRaceIsCleanedUpAfterItsResultsAndItsTriggerArmedForTheNext) {
    RaceScene s(4, 150.0f);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Racing, 8.0);
    DriveThePlayer(s);
    s.Until(Phase::Results, 90.0);
    ASSERT_EQ(s.race->phase(), Phase::Results);
    EXPECT_EQ(VehicleRegistry::Of(s.engine).Vehicles().size(), 4u);
    s.Seconds(EventManager::kResultsSeconds + 0.2);
    EXPECT_EQ(s.race->phase(), Phase::Idle);
    EXPECT_EQ(VehicleRegistry::Of(s.engine).Vehicles().size(), 1u) << "only the player's car is left";
    EXPECT_EQ(VehicleRegistry::Of(s.engine).playerVehicle(), s.player);
    EXPECT_EQ(s.race->OpponentContainer->childCount(), 0) << "opponents and markers are gone";
    EXPECT_TRUE(s.race->opponentsCarControllers.empty());
    EXPECT_FALSE(s.player->NGear());
    EXPECT_FALSE(s.eventObj->activeSelf());
    EXPECT_TRUE(s.trigger->gameObject().activeSelf());
    EXPECT_EQ(s.race->racesEnded(), 1);
    // The same gate starts a fresh race.
    if (auto* ai = s.player->gameObject().GetComponent<CarAIDriver>()) s.engine.DestroyImmediate(ai);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Held, 5.0);
    EXPECT_EQ(s.trigger->fired(), 2);
    EXPECT_EQ(s.race->opponentsCarControllers.size(), 3u);
    EXPECT_TRUE(s.race->results().empty());
}

// The race is over some time after its winner's finish even when the player never left the grid.
TEST(RaceEnd, APlayerWhoStaysOnTheGridDoesNotFinishAndTheRaceEndsAfterTheWinner) {
    RaceScene s(3, 120.0f);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Racing, 8.0);
    const double waited = s.Until(Phase::Results, 120.0);
    ASSERT_EQ(s.race->phase(), Phase::Results);
    const auto& results = s.race->results();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results.back().player);
    EXPECT_LT(results.back().time, 0.0) << "did not finish";
    EXPECT_GT(waited, EventManager::kFinishWindow);
    EXPECT_EQ(s.race->rewardPaid(), 0);
}

TEST(RaceEnd, APlayerOffTheCourseForTenSecondsLeavesTheRace) {
    RaceScene s(3, 600.0f);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Racing, 8.0);
    DriveThePlayer(s);
    s.Seconds(4.0);
    ASSERT_GT(s.race->player()->progress.lastPoint(), -1) << "over the start line";
    // Off to the side, far from the course; the warning counts down.
    s.engine.DestroyImmediate(s.player->gameObject().GetComponent<CarAIDriver>());
    Rigidbody& body = *s.player->rigidbody();
    body.SetPosition({200.0f, 0.05f, body.position().z});
    body.SetVelocity(Vector3::zero);
    s.Seconds(1.0);
    EXPECT_EQ(s.race->phase(), Phase::Racing);
    EXPECT_NEAR(s.race->offCourseLeft(), EventManager::kOffCourseSeconds - 1.0, 0.1);
    // Back on the course in time: the count starts again.
    body.SetPosition({0.0f, 0.05f, body.position().z});
    s.Seconds(0.5);
    EXPECT_LT(s.race->offCourseLeft(), 0.0);
    body.SetPosition({200.0f, 0.05f, body.position().z});
    s.Seconds(EventManager::kOffCourseSeconds + 0.5);
    EXPECT_EQ(s.race->phase(), Phase::Results);
    EXPECT_TRUE(s.race->abandoned());
    EXPECT_EQ(s.race->rewardPaid(), 0);
    s.Seconds(EventManager::kResultsSeconds + 0.2);
    EXPECT_EQ(s.race->phase(), Phase::Idle);
    EXPECT_EQ(VehicleRegistry::Of(s.engine).Vehicles().size(), 1u);
}

// Driving off the other way from the grid, never over the start line, is leaving the race too.
TEST(RaceEnd, APlayerWhoDrivesOffBeforeTheStartLineLeavesTheRace) {
    RaceScene s(3, 300.0f);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Racing, 8.0);
    Rigidbody& body = *s.player->rigidbody();
    body.SetPosition({-150.0f, 0.05f, -20.0f});
    body.SetVelocity(Vector3::zero);
    s.Seconds(EventManager::kOffCourseSeconds + 0.5);
    EXPECT_FALSE(s.race->player()->progress.started());
    EXPECT_EQ(s.race->phase(), Phase::Results);
    EXPECT_TRUE(s.race->abandoned());
}

// A swap from the car icons during the count-down: the new car takes the old one's slot, held.
TEST(RaceEnd, ACarSwappedInOnTheGridIsHeldOnThePlayersSlot) {
    RaceScene s(3);
    s.RollIntoGate(*s.player);
    s.Until(Phase::Held, 5.0);
    const Vector3 slot = s.race->SpawnPoints[2]->transform().position();
    const Vector3 at = s.player->transform().position();
    VehicleRegistry::Of(s.engine).DestroyVehicle(s.player);
    auto tpl = Resources::Of(s.engine).LoadTemplate(CarTemplates::kCarsFolder + std::string("Falcon"));
    CarController* swapped = VehicleRegistry::Of(s.engine).SpawnPlayerVehicle(*tpl, at + Vector3(0, 1, 0), Quaternion::identity);
    s.Steps(2);
    EXPECT_EQ(s.race->playerCarController.Get(), swapped);
    EXPECT_TRUE(swapped->NGear());
    EXPECT_LT(std::hypot(swapped->transform().position().x - slot.x, swapped->transform().position().z - slot.z), 0.3f);
    s.Until(Phase::Racing, 5.0);
    EXPECT_FALSE(swapped->NGear());
    EXPECT_EQ(s.race->player()->carName, "Falcon");
}

}  // namespace
}  // namespace smk
