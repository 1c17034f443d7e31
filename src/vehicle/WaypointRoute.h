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
    // The index after `i` (-1 at the end of an open route).
    int Next(int i) const;
    // The index of the way point nearest to `position`; -1 for an empty route.
    int Nearest(const Vector3& position) const;
};

}  // namespace smk
