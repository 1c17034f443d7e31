#pragma once
// Lays the traffic network over the map's roads: the roads are cut where they cross or meet,
// runs of road between junctions become a lane each way on the right-hand half of the road, with
// waypoints every few metres, and at a junction a lane links to every lane leaving it except the
// way back; only at a dead end does a lane turn back on itself.
#include <vector>

#include "content/map/MapData.h"

namespace smk::LaneNetwork {

inline constexpr float kMergeDistance = 1.f;     // m: road ends this close are one node
inline constexpr float kTouchDistance = 1.f;     // m: a road end this close to a road meets it
inline constexpr float kWaypointSpacing = 12.f;  // m at most between waypoints
inline constexpr float kLaneShare = 0.25f;       // lane centre: this share of the road's width off its middle
inline constexpr float kJunctionClearance = 2.f; // m past the crossing road's edge a lane starts or ends
inline constexpr float kDeadEndSetback = 4.f;    // m short of a dead end a lane turns back
inline constexpr float kMinStubLength = 20.f;    // m: shorter dead-end stubs carry no lanes

// Fills `map.lanes` and `map.junctions` from `map.roads`.
void Build(MapData& map);

}  // namespace smk::LaneNetwork
