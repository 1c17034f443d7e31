// The spawner: the population made with no player car, the spawn points around the player, the
// 400 m re-placement boundary and the shorter comeback of a chasing police car.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/TrafficManager.h"
#include "engine/physics/BoxCollider.h"
#include "ai_scene.h"
#include "core/SavedStateKeys.h"

namespace smk {
namespace {

using test::AiScene;
using test::LaneSpec;

// North-running lanes every 20 m across, points every 20 m along: a network under every spot of
// a 1.2 km square around the origin.
std::vector<LaneSpec> Grid() {
    std::vector<LaneSpec> lanes;
    // Both bounds are included, so this gives 1200 / 20 + 1 = 61 lanes of 61 points each. Inside
    // the square no spot is more than about 14.1 m from a point, half the diagonal of a 20 m cell.
    for (int x = -600; x <= 600; x += 20) {
        LaneSpec l;
        for (int z = -600; z <= 600; z += 20) l.points.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
        lanes.push_back(l);
    }
    return lanes;
}

// Height is left out, so a car's lift above the ground or its settling on the wheels does not
// count as distance.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The object is switched on or off before the component is attached. Tests that pass false call
// CheckDistance or HitPositionInsideCircle themselves instead of waiting for the spawner to run.
TrafficManager* AddManager(AiScene& s, bool active = true) {
    GameObject* obj = s.engine.CreateObject("TrafficManager");
    obj->SetActive(active);
    auto* m = obj->AddComponent<TrafficManager>();
    m->NumberOfTrafficVehiclesInResources = static_cast<int>(TrafficTemplates::TrafficLooks().size());
    m->NumberOfPoliceVehiclesInResources = 1;
    s.net->manager = m;
    return m;
}

TEST(TrafficSpawn, WithNoPlayerCarEveryCarIsPutAtTheWaypointNearestTheOrigin) {
    // The nearest points of the three lanes lie about 424, 50 and 200 m from the origin, so lane
    // 1, point 0 must win. It is neither the first nor the last lane, so a fixed choice of either
    // would fail.
    AiScene s({{{{300, 0, 300}, {300, 0, 320}}, {}}, {{{30, 0, 40}, {30, 0, 60}}, {}}, {{{-200, 0, 0}}, {}}});
    TrafficManager* m = AddManager(s);
    s.engine.Frame(test::kFrame);
    s.Seconds(0.3);
    EXPECT_TRUE(m->TrafficVehiclesObjects.empty() || !m->TrafficVehiclesObjects[0]) << "nothing before the first wait";
    // 13 intervals cover the 10 traffic and 3 police cars expected below; the half second comes on
    // top of the 0.3 s already run, for the first wait.
    s.Seconds(0.5 + 13 * TrafficManager::kSpawnInterval);
    ASSERT_EQ(m->TrafficVehiclesObjects.size(), 10u);
    ASSERT_EQ(m->PoliceVehiclesObjects.size(), 3u);
    std::vector<GameObject*> all;
    for (auto& c : m->TrafficVehiclesObjects) all.push_back(c.Get());
    for (auto& c : m->PoliceVehiclesObjects) all.push_back(c.Get());
    for (GameObject* car : all) {
        ASSERT_NE(car, nullptr);
        auto* driver = car->GetComponent<RouteFollower>();
        EXPECT_EQ(driver->curSeg, 1);
        EXPECT_EQ(driver->curWp == 0 || driver->curWp == 1, true);  // it may have driven on since
        // The 12 m leave room for the scatter at placement and for the short drive since then.
        EXPECT_LT(Flat(car->transform().position(), {30, 0, 40}), 12.f);
    }
    EXPECT_NE(m->TrafficVehiclesObjects[0]->GetComponent<CarAI>(), nullptr);
    EXPECT_NE(m->PoliceVehiclesObjects[0]->GetComponent<PoliceAI>(), nullptr);
    EXPECT_EQ(m->PoliceVehiclesObjects[0]->parent(), m->PoliceVehicleContainer.Get());
    // With no player the spawn point is the origin whatever the radius, which is why the cars
    // above ended up at the waypoint nearest to it.
    EXPECT_EQ(m->HitPositionInsideCircle(400), Vector3::zero);
}

TEST(TrafficSpawn, SpawnPointsLieBetweenHalfTheRadiusAndTheRadiusOrAtTwiceItWhereTheGroundEnds) {
    AiScene s({{{{0, 0, 0}}, {}}});
    TrafficManager* m = AddManager(s, false);
    // Near the ground's east edge (x = 2000) some rays find nothing below.
    CarController* player = s.AddPlayer({1850, 0.05f, 0});
    s.engine.Frame(test::kFrame);
    const Vector3 at = player->transform().position();
    int onGround = 0, fallback = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 p = m->HitPositionInsideCircle(400);
        const float d = Flat(p, at);
        // The height tells the two outcomes apart: a point found on the ground has y near 0, while
        // the fallback stays kSpawnLift above the player and lies at 2 * 400 = 800 m.
        if (std::fabs(p.y - (at.y + TrafficManager::kSpawnLift)) < 1e-3f) {
            EXPECT_NEAR(d, 800.f, 0.1f);
            ++fallback;
        } else {
            EXPECT_GE(d, 200.f - 0.01f);
            EXPECT_LE(d, 400.f + 0.01f);
            EXPECT_NEAR(p.y, 0.f, 0.01f);
            EXPECT_LE(p.x, 2000.f);
            ++onGround;
        }
    }
    // The edge is 150 m east of the player. At 300 m out, directions within 60 degrees of east end
    // beyond it, about a third of the circle, so both outcomes come up often in 400 draws.
    EXPECT_GT(onGround, 200);
    EXPECT_GT(fallback, 10);
}

TEST(TrafficSpawn, ACarExactly400mAwayStaysAndOneFartherComesBackAtTheDistanceOfItsState) {
    AiScene s(Grid());
    TrafficManager* m = AddManager(s, false);
    CarController* player = s.AddPlayer({0, 0.05f, 0});
    const Vector3 at = player->transform().position();
    GameObject* traffic = s.AddTraffic({0, 0, 0});
    GameObject* police = s.AddPolice({0, 0, 0});
    // Moves the transform and the physics body together, so that both agree on where the car is
    // when CheckDistance runs.
    auto put = [](GameObject* car, const Vector3& p) {
        car->transform().SetPosition(p);
        car->GetComponent<Rigidbody>()->SetPosition(p);
    };
    const Vector3 edge = at + Vector3{0, 0, 400};
    put(traffic, edge);
    // Guards the premise: if rounding put the car slightly past 400 m, the check below would test
    // the wrong side of the boundary.
    ASSERT_EQ(Vector3::Distance(edge, at), 400.f);
    m->CheckDistance(traffic, TrafficManager::kSpawnRadius);
    EXPECT_EQ(Vector3::Distance(traffic->transform().position(), edge), 0.f);
    // Over many re-placements: a traffic or patrolling police car comes back 200 to 400 m away (to
    // the lane point nearest the spawn point, up to 14 m off on this grid, and 5 m of scatter).
    constexpr float kSlack = 20.f;
    for (int i = 0; i < 60; ++i) {
        // One metre past the boundary. The car has to be put out again each round, because the
        // last check brought it back into range.
        put(traffic, at + Vector3{0, 0, 401});
        m->CheckDistance(traffic, TrafficManager::kSpawnRadius);
        const float d = Flat(traffic->transform().position(), at);
        EXPECT_GE(d, 200.f - kSlack);
        EXPECT_LE(d, 400.f + kSlack);
    }
    auto* p = police->GetComponent<PoliceAI>();
    p->StartChase(&player->gameObject());
    for (int i = 0; i < 60; ++i) {
        put(police, at + Vector3{-401, 0, 0});
        // The same rule of half to full radius applies with the chase radius, giving 100 to 200 m
        // before the slack. Being moved must not end the chase either, so isChasing is checked
        // each round.
        m->CheckDistance(police, TrafficManager::kChaseRadius);
        const float d = Flat(police->transform().position(), at);
        EXPECT_GE(d, 100.f - kSlack);
        EXPECT_LE(d, 200.f + kSlack);
        EXPECT_TRUE(p->isChasing);
    }
}

TEST(TrafficSpawn, AWreckedPoliceCarLeftBehindIsRevivedByItsRePlacement) {
    AiScene s(Grid());
    s.AddSceneManager();
    TrafficManager* m = AddManager(s, false);
    CarController* player = s.AddPlayer({0, 0.05f, 0});
    GameObject* police = s.AddPolice({0, 0, 100});
    auto* p = police->GetComponent<PoliceAI>();
    // Three touches by the player's car use up its life; the assert below makes sure the revival
    // really starts from a wreck.
    for (int i = 0; i < 3; ++i) p->OnCollisionEnter(test::TouchBy(&player->gameObject()));
    ASSERT_TRUE(p->disabled());
    // 500 m from the player, well past the 400 m boundary, so the check has to move the car.
    police->transform().SetPosition({500, 1, 0});
    police->GetComponent<Rigidbody>()->SetPosition({500, 1, 0});
    m->CheckDistance(police, TrafficManager::kSpawnRadius);
    EXPECT_FALSE(p->disabled());
    EXPECT_EQ(p->life, PoliceAI::kFullLife);
    EXPECT_GE(AiScene::Topspeed(police), PoliceAI::kPatrolMinSpeed);
}

TEST(TrafficSpawn, ACarWedgedAgainstAWallNearThePlayerIsPutBackOnceItHasBeenStuckLongEnough) {
    AiScene s(test::LongRoad());
    TrafficManager* m = AddManager(s, false);
    CarController* player = s.AddPlayer({-40, 0.05f, 0});
    GameObject* car = s.AddTraffic({0, 0, 100});
    // A house across its lane a few metres ahead.
    const Vector3 at = car->transform().position() + car->transform().forward() * 8.f;
    GameObject* wall = s.engine.CreateObject("House");
    wall->transform().SetPosition({at.x, 2, at.z});
    // 30 m along x, 4 m high and 2 m thick. Centred at y = 2 it stands on the ground and reaches
    // 15 m to either side of the car's line, too wide to slip past.
    wall->AddComponent<BoxCollider>()->SetSize({30, 4, 2});
    auto* driver = car->GetComponent<RouteFollower>();
    s.Seconds(10.0);
    EXPECT_GT(AiScene::Topspeed(car), 0.f) << "scenery does not end its drive";
    EXPECT_FALSE(driver->IsStuck());
    // Slow or blocked is not enough: until IsStuck turns true, a car this near the player must be
    // left where it is.
    m->CheckDistance(car, TrafficManager::kSpawnRadius);
    EXPECT_LT(Flat(car->transform().position(), at), 10.f) << "not yet put back";
    s.Seconds(RouteFollower::kStuckTime);
    ASSERT_TRUE(driver->IsStuck());
    // Still within 400 m, so the re-placement that follows can only come from being stuck, not
    // from distance.
    ASSERT_LT(Vector3::Distance(car->transform().position(), player->transform().position()), 400.f);
    m->CheckDistance(car, TrafficManager::kSpawnRadius);
    // The re-placement also has to clear the stuck state, or the next check would move the car
    // again.
    EXPECT_FALSE(driver->IsStuck());
    EXPECT_GT(Flat(car->transform().position(), at), 20.f);
}

TEST(TrafficSpawn, InARoomThereIsNoTraffic) {
    AiScene s(Grid());
    // Set before the scene manager and the spawner are created, so the room state is there from
    // their first frame. The manager is active and the grid has lanes everywhere, so empty lists
    // cannot come from a lack of places.
    s.store->SetBool(SavedStateKeys::kInternetConnectionActive, true);
    s.AddSceneManager();
    TrafficManager* m = AddManager(s);
    s.Seconds(10.0);
    EXPECT_TRUE(m->TrafficVehiclesObjects.empty());
    EXPECT_TRUE(m->PoliceVehiclesObjects.empty());
}

}  // namespace
}  // namespace smk
