#pragma once
// Generates the open map from a seed: a small town of blocks, a fast ring highway joined to it by
// four roads, a flat-topped hill with sloped sides and roads up two of them, an asphalt skid pad
// and a dirt field with ramps for drifting and jumps, a concrete car park, and at the edge of the
// world a berm that rises to a bouncy barrier, so a car that reaches it is turned back.
#include <cstdint>

#include "content/map/MapData.h"

namespace smk {

class MapGenerator {
public:
    static constexpr float kGroundHalfSize = 1000.f;
    static constexpr float kRoadLift = 0.03f;   // roads sit just above the ground
    static constexpr float kAreaLift = 0.02f;
    static constexpr int kTownBlocks = 6;       // blocks per side
    static constexpr float kBlockSize = 70.f;
    static constexpr float kStreetWidth = 14.f;
    static constexpr float kRingHalfSize = 700.f;
    static constexpr float kRingWidth = 20.f;
    static constexpr float kRingCornerRadius = 150.f;
    static constexpr float kHillTop = 18.f;
    static constexpr float kHillSize = 160.f;   // of the flat top
    static constexpr float kHillSlope = 110.f;  // m of run of each side, the same as its roads
    // The berm inside the world's edge (over which cars are pushed back in) and the barrier on
    // top of it.
    static constexpr float kBermWidth = 40.f;
    static constexpr float kBermHeight = 4.f;
    static constexpr float kBarrierHeight = 4.f;     // above the berm's top
    static constexpr float kBarrierThickness = 8.f;  // thick enough that no car passes through
    // No spawn point within this distance of a drop (the hill's top edge, a ramp, the berm).
    static constexpr float kSpawnClearance = 100.f;

    static MapData Generate(uint64_t seed);
};

}  // namespace smk
