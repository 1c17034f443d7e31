// The waypoint network and the route cursor every AI car carries: the nearest-waypoint search,
// the arrival radius checked once a second, the choice of the next lane, dead ends and the link
// building of the authoring tool.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ai/CarAI.h"
#include "traffic_fixture.h"

namespace smk {
namespace {

using test::LaneSpec;
using test::Network;

CarAI* Driver(Network& n, const Vector3& at) {
    GameObject* car = n.engine.CreateObject("Car");
    car->transform().SetPosition(at);
    return car->AddComponent<CarAI>();
}

TEST(TrafficNetwork, OfEqualDistancesTheEarlierLaneAndTheEarlierPointWin) {
    // Lane 0's only point lies 10 m off; lanes 1 and 2 both have points at exactly 5 m, lane 1
    // twice: its first one (index 1 of the lane) must win over its second and over lane 2's.
    Network n({{{{100, 0, 0}}, {}},
               {{{50, 0, 50}, {5, 0, 0}, {0, 0, 5}}, {}},
               {{{-5, 0, 0}}, {}}});
    int seg = -1, wp = -1;
    ASSERT_TRUE(n.net->FindNearestWaypoint({0, 0, 0}, seg, wp));
    EXPECT_EQ(seg, 1);
    EXPECT_EQ(wp, 1);
}

TEST(TrafficNetwork, ThePointNearestLaneZerosFirstPointResetsTheCursorThere) {
    Network n({{{{0, 0, 0}, {0, 0, 12}}, {}}, {{{50, 0, 0}, {50, 0, 12}}, {}}});
    CarAI* car = Driver(n, {0, 0, 0});
    car->curSeg = 1;
    car->curWp = 1;
    car->FindNeartestSegment({1, 0, -1});
    EXPECT_EQ(car->curSeg, 0);
    EXPECT_EQ(car->curWp, 0);
}

TEST(TrafficNetwork, AtALanesEndTheCarTakesEachOfThreeNextLanesAboutAThirdOfTheTime) {
    Network n({{{{0, 0, 0}, {0, 0, 10}}, {1, 2, 3}},
               {{{10, 0, 20}}, {}},
               {{{0, 0, 20}}, {}},
               {{{-10, 0, 20}}, {}}});
    CarAI* car = Driver(n, {0, 0, 14});  // 4 m past the lane's last point
    constexpr int kDraws = 6000;
    std::array<int, 4> hits{};
    for (int i = 0; i < kDraws; ++i) {
        car->curSeg = 0;
        car->curWp = 1;
        car->WaypointChecker();
        ASSERT_GE(car->curSeg, 1);
        ASSERT_LE(car->curSeg, 3);
        ASSERT_EQ(car->curWp, 0);
        ++hits[static_cast<size_t>(car->curSeg)];
    }
    // Binomial with p = 1/3: a standard deviation of about 37 draws; allow five.
    for (int s = 1; s <= 3; ++s) EXPECT_NEAR(hits[static_cast<size_t>(s)], kDraws / 3, 185) << "lane " << s;
}

TEST(TrafficNetwork, TheArrivalRadiusIsStrict) {
    struct Case {
        float distance;
        int expectedWp;
    };
    for (const Case c : {Case{6.0f, 0}, Case{6.5f, 0}, Case{5.99f, 1}, Case{0.0f, 1}}) {
        Network n({{{{0, 0, 0}, {0, 0, 30}, {0, 0, 60}}, {}}});
        CarAI* car = Driver(n, {c.distance, 0, 0});
        car->WaypointChecker();
        EXPECT_EQ(car->curWp, c.expectedWp) << c.distance << " m";
        EXPECT_EQ(car->curSeg, 0);
    }
}

TEST(TrafficNetwork, AWaypointJustPassedCountsAsReachedButOneAheadOutsideTheRadiusDoesNot) {
    struct Case {
        Vector3 car;
        int expectedWp;
    };
    // The car faces +z; its target is point 0 at the origin.
    for (const Case c : {Case{{0, 0, 8}, 1},      // 8 m past it: reached
                         Case{{0, 0, 12.5f}, 0},  // too far past it
                         Case{{0, 0, -8}, 0},     // 8 m short of it, ahead: keeps it
                         Case{{8, 0, 0}, 0}}) {   // beside it
        Network n({{{{0, 0, 0}, {0, 0, 30}}, {}}});
        CarAI* car = Driver(n, c.car);
        car->WaypointChecker();
        EXPECT_EQ(car->curWp, c.expectedWp) << c.car.x << "," << c.car.z;
    }
}

TEST(TrafficNetwork, ADeadEndSendsTheCarToLaneZeroPointZero) {
    Network n({{{{100, 0, 0}, {100, 0, 12}}, {1}}, {{{0, 0, 0}, {0, 0, 12}}, {}}});
    CarAI* car = Driver(n, {0, 0, 13});
    car->curSeg = 1;
    car->curWp = 1;
    car->WaypointChecker();
    EXPECT_EQ(car->curSeg, 0);
    EXPECT_EQ(car->curWp, 0);
    EXPECT_EQ(car->GetNextSegmentId(), 1);  // lane 0 itself goes on to lane 1
}

TEST(TrafficNetwork, TheCursorIsCheckedOnceASecond) {
    Network n({{{{0, 0, 0}, {0, 0, 30}, {0, 0, 60}}, {}}});
    CarAI* car = Driver(n, {0, 0, 2});
    n.engine.Frame(0.02);  // Start: the check routine begins
    n.engine.StepSeconds(0.9, 0.02);
    EXPECT_EQ(car->curWp, 0);
    n.engine.StepSeconds(0.2, 0.02);
    EXPECT_EQ(car->curWp, 1);
    // Far from point 1 nothing more happens, however long it waits.
    n.engine.StepSeconds(3.0, 0.02);
    EXPECT_EQ(car->curWp, 1);
}

TEST(TrafficNetwork, LinkBuildingNeverLinksALaneToItselfAndTakesEveryLaneWithin20mInListOrder) {
    // Lane 0 ends at (0, 0, 10). Lane 0's own object lies 10 m from its end; lanes 1 and 3 start
    // within 20 m of it, lane 2 exactly 20 m away, lane 4 far off.
    Network n({{{{0, 0, 0}, {0, 0, 10}}, {4}},
               {{{0, 0, 25}}, {}},
               {{{20, 0, 10}}, {}},
               {{{-19.9f, 0, 10}}, {}},
               {{{200, 0, 0}}, {}}});
    n.net->SetupConnection();
    const auto& next = n.net->segments[0]->nextSegments;
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0]->id, 1);
    EXPECT_EQ(next[1]->id, 3);
    for (const auto& s : n.net->segments)
        for (const auto& t : s->nextSegments) EXPECT_NE(t.Get(), s.Get());
    // A one-point lane's end is its own object: it is never its own next lane.
    EXPECT_TRUE(std::none_of(n.net->segments[4]->nextSegments.begin(), n.net->segments[4]->nextSegments.end(),
                             [&](const Ref<Segment>& s) { return s.Get() == n.net->segments[4].Get(); }));
}

TEST(TrafficNetwork, AllWaypointsComeLaneByLaneInOrderAndRefreshNamesThem) {
    Network n({{{{0, 0, 0}, {0, 0, 10}}, {}}, {{{5, 0, 0}}, {}}});
    const std::vector<Waypoint*> all = n.net->GetAllWaypoints();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->segment.Get(), n.net->segments[0].Get());
    EXPECT_EQ(all[1]->id, 1);
    EXPECT_EQ(all[1]->gameObject().name(), "Waypoint-1");
    EXPECT_EQ(all[1]->gameObject().tag(), "Waypoint");
    EXPECT_EQ(all[2]->segment.Get(), n.net->segments[1].Get());
}

}  // namespace
}  // namespace smk
