#pragma once
// A point of a lane, at its object's world position. `id` is its index in its lane.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Segment;

class Waypoint : public Component {
public:
    static constexpr const char* kNamePrefix = "Waypoint-";
    static constexpr const char* kTag = "Waypoint";
    static constexpr int kDefaultLayer = 0;

    int id = 0;
    Ref<Segment> segment;

    // Authoring: numbers and names the waypoint after its place in its lane.
    void Refresh(int newId, Segment* newSegment);
    // Authoring: a waypoint is a point, never an obstacle.
    void RemoveCollider();
};

}  // namespace smk
