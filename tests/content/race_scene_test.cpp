// The races of the open map in the real driving scene: two gates, two grids of six slots and two
// routes that keep to the roads (the town's streets, the ring highway); a respawn during a race
// that puts the car back on its course (on its slot during the count-down); the HUD's messages in
// the player's language.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "drive_session.h"

#include "content/RaceContent.h"
#include "content/Scenes.h"
#include "content/map/MapBuilder.h"
#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "hud/RaceHud.h"
#include "stunts/EventManager.h"
#include "stunts/StartEventTrigger.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarController.h"
#include "vehicle/HeldDriverInputs.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/WaypointRoute.h"

namespace smk {
namespace {

using drive_session::kFrame;
using Phase = EventManager::Phase;

struct Drive : drive_session::DriveSession {
    // The language is stored before the scene loads, so that the HUD comes up with it.
    explicit Drive(int language = 0) {
        store->SetInt(SavedStateKeys::kLanguage, language);
        LoadFreeRoam(1.0);
    }
    // A race's object is switched off until its gate is entered, so an ordinary search for active
    // objects would miss it. The name must exist, since the result is used without a check.
    EventManager& Race(const char* name) {
        return *engine.FindIncludingInactive(name)->GetComponent<EventManager>();
    }
    CarController* Car() { return VehicleRegistry::Of(engine).playerVehicle(); }
    // The player's car rolling into the race's gate.
    void Enter(const char* name) {
        // A gate is found by its race's name with "Trigger" added. This method only places the car
        // and gives it speed; the caller has to run frames before anything fires.
        GameObject* gate = engine.FindIncludingInactive(std::string(name) + "Trigger");
        const Vector3 ahead = gate->transform().forward();
        Rigidbody& body = *Car()->rigidbody();
        // Twelve units back at 8 units per second is about 1.5 s to the gate's centre, which the
        // callers' time limits must allow for.
        body.SetPosition(gate->transform().position() - ahead * 12.0f - Vector3(0, 1.9f, 0));
        body.SetRotation(gate->transform().rotation());
        body.SetVelocity(ahead * 8.0f);
    }
    void Until(EventManager& race, Phase phase, double limit) {
        // Reaching the limit ends the loop silently, so a test that depends on the phase has to
        // check it afterwards.
        for (double t = 0; race.phase() != phase && t < limit; t += kFrame) engine.Frame(kFrame);
    }
    RaceHud& Hud() { return *engine.FindObjectOfType<RaceHud>(); }
};

float ToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    // Height is ignored. For p at x 5, z 3 and a segment from (0, 0) to (4, 0), t is 20 / 16 =
    // 1.25, clamped to 1, so the distance is taken to the end point: hypot(1, 3), about 3.16. A
    // segment of no length gives t = 0 and the distance to a.
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

// Within the tarmac of some road of the map.
bool OnARoad(const MapData& map, const Vector3& p, float margin) {
    // The margin keeps the point in from the edge: on a road 10 wide, a margin of 1.5 accepts up
    // to 3.5 from the centre line. One matching road is enough, which lets points at junctions
    // pass.
    for (const RoadSegment& r : map.roads)
        if (ToSegment(p, r.from, r.to) <= r.width / 2 - margin) return true;
    return false;
}

TEST(RaceScene, TheMapHoldsTwoRacesWhoseRoutesAndGridsKeepToTheRoads) {
    Drive d;
    MapData map;
    std::string error;
    // The map is loaded a second time as plain data, so the objects in the scene can be measured
    // against its road segments.
    ASSERT_TRUE(MapBuilder::Load(d.engine, scenes::kOpenMap, map, error)) << error;
    for (const char* name : {race_names::kTown, race_names::kRing}) {
        SCOPED_TRACE(name);
        EventManager& race = d.Race(name);
        EXPECT_FALSE(race.gameObject().activeSelf()) << "waiting for its gate";
        ASSERT_TRUE(race.Trigger);
        EXPECT_TRUE(race.Trigger->gameObject().activeInHierarchy());
        EXPECT_EQ(race.Trigger->Event.Get(), &race.gameObject());
        EXPECT_GE(race.Trigger->gameObject().GetComponentsInChildren<MeshRenderer>().size(), 4u) << "posts, banner, pad";
        ASSERT_EQ(race.SpawnPoints.size(), 6u);
        for (const Ref<GameObject>& slot : race.SpawnPoints) {
            // The margins differ by use: 1.5 for a grid slot, 2 for a route point, and 0 for the
            // gate, whose centre need only be on the tarmac.
            EXPECT_TRUE(OnARoad(map, slot->transform().position(), 1.5f));
            EXPECT_FALSE(slot->GetComponentsInChildren<MeshRenderer>().empty()) << "painted";
        }
        const WaypointRoute& route = *race.Waypoints;
        EXPECT_TRUE(route.closed);
        EXPECT_GT(route.count(), 10);
        for (const Vector3& p : route.waypoints) EXPECT_TRUE(OnARoad(map, p, 2.0f)) << p.x << ", " << p.z;
        EXPECT_TRUE(OnARoad(map, race.Trigger->transform().position(), 0.0f));
    }
    const RaceCourse ring(d.Race(race_names::kRing).Waypoints->waypoints, true, 1);
    EXPECT_GT(ring.LapLength(), 4000.0f) << "a lap of the ring highway";
}

TEST(RaceScene, ARespawnDuringTheCountDownPutsTheCarBackOnItsSlot) {
    Drive d;
    EventManager& race = d.Race(race_names::kTown);
    d.Enter(race_names::kTown);
    d.Until(race, Phase::Held, 4.0);
    ASSERT_EQ(race.phase(), Phase::Held);
    // The player starts from the last slot of the grid, so that is where the respawn must bring
    // the car.
    const Vector3 slot = race.SpawnPoints.back()->transform().position();
    GameplaySceneManager::Instance->LoadAndApplyCarPosition();
    // The car gets 0.7 s to come down and settle. Only x and z are compared, and it must still be
    // in neutral, or a respawn would free it before the start.
    d.engine.StepSeconds(0.7, kFrame);
    const Vector3 at = d.Car()->transform().position();
    EXPECT_LT(std::hypot(at.x - slot.x, at.z - slot.z), 0.5f);
    EXPECT_TRUE(d.Car()->NGear());
}

TEST(RaceScene, ARespawnDuringTheRacePutsTheCarBackOnTheCourseWhereItLastWas) {
    Drive d;
    EventManager& race = d.Race(race_names::kTown);
    d.Enter(race_names::kTown);
    d.Until(race, Phase::Racing, 8.0);
    ASSERT_EQ(race.phase(), Phase::Racing);
    HeldDriverInputs::On(*d.Car()).Set(1.0f, 0.0f, 0.0f, 0.0f);
    d.engine.StepSeconds(5.0, kFrame);
    const EventManager::Entrant* player = race.player();
    ASSERT_TRUE(player->progress.started());
    // The point and the distance are copied before the respawn, because the entrant behind the
    // pointer goes on changing with the race.
    const int last = player->progress.lastPoint();
    const float distance = player->distance;
    GameplaySceneManager::Instance->LoadAndApplyCarPosition();
    // The input is released so the car does not drive away from the point before its position is
    // measured.
    HeldDriverInputs::On(*d.Car()).Set(0.0f, 0.0f, 0.0f, 0.0f);
    d.engine.StepSeconds(0.7, kFrame);
    const Vector3 point = race.course().At(last);
    const Vector3 at = d.Car()->transform().position();
    EXPECT_LT(std::hypot(at.x - point.x, at.z - point.z), 1.0f) << "on the last point it passed";
    EXPECT_EQ(race.phase(), Phase::Racing);
    EXPECT_LE(race.player()->distance, distance) << "the fall costs time";
    EXPECT_GE(race.player()->progress.lastPoint(), last);
}

TEST(RaceScene, TheHudTellsTheRaceInThePlayersLanguage) {
    Drive d(1);  // Italian
    EventManager& race = d.Race(race_names::kTown);
    EXPECT_EQ(d.Hud().banner(), "");
    d.Enter(race_names::kTown);
    d.Until(race, Phase::Grid, 2.0);
    // One more frame lets the HUD show the phase that the race has only just entered; the same is
    // done after each wait below.
    d.engine.Frame(kFrame);
    EXPECT_EQ(d.Hud().banner(), "Gara in città\nPreparati");
    d.Until(race, Phase::Held, 3.0);
    d.engine.Frame(kFrame);
    EXPECT_EQ(d.Hud().banner(), "3");
    d.engine.StepSeconds(1.5, kFrame);
    EXPECT_EQ(d.Hud().banner(), "2");
    d.Until(race, Phase::Racing, 3.0);
    d.engine.Frame(kFrame);
    EXPECT_EQ(d.Hud().banner(), "VIA!");
    // Searching from position 0 for a match at 0 tests the start of the text only, so the fraction
    // of a second may vary. The place is 6/6 because the player leaves from the last slot.
    EXPECT_EQ(d.Hud().status().rfind("Posizione 6/6    Giro 1/1    0:00.", 0), 0u) << d.Hud().status();
    d.engine.StepSeconds(RaceHud::kGoSeconds, kFrame);
    EXPECT_EQ(d.Hud().banner(), "");
}

// The player's car taken round the town point by point, ahead of the field: first place pays its
// bonus into the stunt chain, and the chain banks it into the saved coins.
TEST(RaceScene, ThePlayersPlacePaysItsBonusThroughTheStuntChainIntoTheCoins) {
    Drive d;
    EventManager& race = d.Race(race_names::kTown);
    StuntManager* stunts = StuntManager::Of(d.engine);
    ASSERT_NE(stunts, nullptr);
    int raceBonus = 0;
    // The listener is added before the race and counts race bonuses alone, so points from other
    // stunts cannot blur the comparison with rewardPaid().
    stunts->OnBonus.Subscribe([&](const StuntBonus& b) {
        if (b.kind == StuntBonusKind::Race) raceBonus += b.points;
    });
    d.Enter(race_names::kTown);
    d.Until(race, Phase::Racing, 8.0);
    const int coinsBefore = d.store->GetInt("Coins", 0);
    const RaceCourse& course = race.course();
    // Each jump is followed by 0.3 s of frames, so the race sees the car at that point before the
    // next one. Zeroing the speed stops it drifting off.
    auto putAt = [&](const Vector3& p) {
        Rigidbody& body = *d.Car()->rigidbody();
        body.SetPosition(p + Vector3(0, 0.1f, 0));
        body.SetVelocity(Vector3::zero);
        d.engine.StepSeconds(0.3, kFrame);
    };
    // Three units beyond point 0 towards point 1 puts the car clearly past the line instead of on
    // it.
    putAt(course.At(0) + (course.At(1) - course.At(0)).Normalized() * 3.0f);  // over the start line
    // Every point is visited in order, starting at 1 because the line at point 0 has just been
    // crossed; the second crossing after the loop completes the lap.
    for (int i = 1; i < course.count(); ++i) putAt(course.At(i));
    putAt(course.At(0) + (course.At(1) - course.At(0)).Normalized() * 3.0f);  // and over it again
    ASSERT_TRUE(race.player());
    ASSERT_GE(race.player()->finishTime, 0.0);
    const int place = race.playerPosition();
    // Places count from 1 and the bonus table from 0, so first place reads kPlaceBonus[0].
    EXPECT_EQ(race.rewardPaid(), EventManager::kPlaceBonus[place - 1]);
    EXPECT_EQ(raceBonus, race.rewardPaid());
    EXPECT_EQ(place, 1);
    // The bonus reaches the saved coins only when the chain is banked, hence the wait. The check
    // is for at least the reward, as the chain may bank other points with it.
    d.engine.StepSeconds(8.0, kFrame);
    EXPECT_GE(d.store->GetInt("Coins", 0) - coinsBefore, race.rewardPaid()) << "banked with the chain";
}

}  // namespace
}  // namespace smk
