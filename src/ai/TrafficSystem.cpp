/*
 * Finds a car's place on a lane network and where it may go next. A place is a pair of indices,
 * lane and point, which FindNearestWaypoint produces and WaypointAt turns back into an object.
 * NextSegmentId draws from the links that SetupConnection stores on the lanes, so those have to
 * exist first. Queries that take a lane index go through SegmentAt, which answers a bad index with
 * null.
 */
#include "ai/TrafficSystem.h"

#include "ai/Segment.h"
#include "ai/Waypoint.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace smk {

TrafficSystem* TrafficSystem::Instance = nullptr;

void TrafficSystem::Awake() { Instance = this; }

void TrafficSystem::OnDestroy() {
    // Another system may have taken over Instance in its own Awake, and destroying this one must
    // not clear that.
    if (Instance == this) Instance = nullptr;
}

Segment* TrafficSystem::SegmentAt(int index) const {
    // The range test comes before the cast, because -1 as size_t would become a huge index.
    if (index < 0 || index >= static_cast<int>(segments.size())) return nullptr;
    return segments[static_cast<size_t>(index)].Get();
}

std::vector<Waypoint*> TrafficSystem::GetAllWaypoints() const {
    std::vector<Waypoint*> all;
    for (const auto& s : segments) {
        if (!s) continue;
        for (const auto& w : s->waypoints)
            if (w) all.push_back(w.Get());
    }
    return all;
}

void TrafficSystem::SetupConnection() {
    for (const auto& s : segments) {
        if (!s) continue;
        // Clearing first lets this run again without doubling links, and leaves a lane that has no
        // last point with no links.
        s->nextSegments.clear();
        if (s->waypoints.empty() || !s->waypoints.back()) continue;
        const Vector3 end = s->waypoints.back()->transform().position();
        for (const auto& t : segments) {
            if (!t || t.Get() == s.Get()) continue;
            // The test is strict: a lane 19.9 away is linked, one at exactly 20 is not.
            if (Vector3::Distance(end, t->transform().position()) < kConnectionDistance) s->nextSegments.push_back(t);
        }
    }
}

bool TrafficSystem::FindNearestWaypoint(const Vector3& pos, int& segment, int& waypoint) const {
    // Lane 0, point 0 seeds the search, so when it is missing the outputs stay untouched.
    Waypoint* first = WaypointAt(0, 0);
    if (!first) return false;
    int bestSeg = 0, bestWp = 0;
    float best = Vector3::Distance(first->transform().position(), pos);
    for (size_t s = 0; s < segments.size(); ++s) {
        if (!segments[s]) continue;
        const auto& points = segments[s]->waypoints;
        for (size_t w = 0; w < points.size(); ++w) {
            if (!points[w]) continue;
            const float d = Vector3::Distance(points[w]->transform().position(), pos);
            if (d < best) {
                best = d;
                bestSeg = static_cast<int>(s);
                bestWp = static_cast<int>(w);
            }
        }
    }
    segment = bestSeg;
    waypoint = bestWp;
    return true;
}

Waypoint* TrafficSystem::WaypointAt(int segment, int waypoint) const {
    Segment* s = SegmentAt(segment);
    if (!s || waypoint < 0 || waypoint >= static_cast<int>(s->waypoints.size())) return nullptr;
    return s->waypoints[static_cast<size_t>(waypoint)].Get();
}

int TrafficSystem::WaypointCount(int segment) const {
    Segment* s = SegmentAt(segment);
    return s ? static_cast<int>(s->waypoints.size()) : 0;
}

int TrafficSystem::NextSegmentId(int segment, Random& random) const {
    Segment* s = SegmentAt(segment);
    if (!s || s->nextSegments.empty()) return 0;
    const int pick = random.Range(0, static_cast<int>(s->nextSegments.size()));
    const auto& next = s->nextSegments[static_cast<size_t>(pick)];
    // Hands back the lane's own id, not its place in nextSegments; an empty link gives 0, just
    // like a dead end.
    return next ? next->id : 0;
}

}  // namespace smk
