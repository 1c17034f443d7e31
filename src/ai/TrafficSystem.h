#pragma once
// The road graph of a driving scene that traffic and police cars follow: one-way lanes
// (`Segment`) of waypoints in driving order, each naming the lanes a car may continue onto, and
// the intersections on it. The graph is scene data and does not change in play; the only thing
// that moves is each AI car's route cursor. Reached through `Instance`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class Intersection;
class Random;
class Segment;
class TrafficManager;
class Waypoint;

class TrafficSystem : public Component {
public:
    // Lanes whose object lies this close to a lane's last waypoint are linked after it.
    static constexpr float kConnectionDistance = 20.f;

    static TrafficSystem* Instance;

    Ref<TrafficManager> manager;
    // Authoring view settings: how the network is drawn while it is laid out; no effect in play.
    bool hideGuizmos = false;
    int arrowDrawType = 0;
    int arrowCount = 1;
    float arrowDistance = 5.f;
    float arrowSizeWaypoint = 1.f;
    float arrowSizeIntersection = 1.f;
    std::vector<Ref<Segment>> segments;
    std::vector<Ref<Intersection>> intersections;
    Ref<Segment> curSegment;

    // Every waypoint: lanes in list order, each lane's points in order.
    std::vector<Waypoint*> GetAllWaypoints() const;
    // Authoring: links every lane to each other lane whose object lies within
    // kConnectionDistance of its last waypoint, in list order, never to itself.
    void SetupConnection();

    // The waypoint nearest `pos` (3D): the first visited of equal distances wins, starting from
    // lane 0, point 0. False (and nothing set) on an empty network.
    bool FindNearestWaypoint(const Vector3& pos, int& segment, int& waypoint) const;
    // The waypoint at a cursor, or null when the cursor is off the network.
    Waypoint* WaypointAt(int segment, int waypoint) const;
    int WaypointCount(int segment) const;
    // Where a car leaving `segment` goes: one of its next lanes drawn evenly, lane 0 at a dead end.
    int NextSegmentId(int segment, Random& random) const;

    void Awake() override;
    void OnDestroy() override;

private:
    Segment* SegmentAt(int index) const;
};

}  // namespace smk
