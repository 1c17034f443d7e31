#pragma once
// A route of way points for the AI drivers, in driving order; a closed route starts again at the
// first point after the last.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace smk {

class WaypointRoute : public Component {
public:
    std::vector<Vector3> waypoints;  // world positions
    bool closed = true;

    // Takes the positions of the route object's children, in child order.
    void CollectChildren();
    int count() const { return static_cast<int>(waypoints.size()); }
    const Vector3& At(int i) const { return waypoints[static_cast<size_t>(i)]; }
    // The index after `i` (-1 at the end of an open route).
    int Next(int i) const;
    // The index before `i` (-1 before the start of an open route).
    int Previous(int i) const;
    // The index of the way point nearest to `position`; -1 for an empty route.
    int Nearest(const Vector3& position) const;
    // The radius (m, on the ground plane) of the arc a car drives round the corner at point `i`:
    // the largest circle touching both of its legs within half the shorter leg. Very large on a
    // straight, at the ends of an open route and for a route of fewer than three points.
    float CornerRadius(int i) const;

    static constexpr float kStraightRadius = 1.0e6f;
};

}  // namespace smk
