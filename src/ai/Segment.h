#pragma once
// One lane of the traffic network: its waypoints in driving order, and the lanes a car may turn
// onto at its end. Its id is its place in TrafficSystem::segments.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Waypoint;

class Segment : public Component {
public:
    std::vector<Ref<Segment>> nextSegments;
    int id = 0;
    std::vector<Ref<Waypoint>> waypoints;
};

}  // namespace smk
