#pragma once
// Generates the open map from a seed: a small town of blocks, a fast ring highway joined to it by
// four roads, a hill with a road up to its flat top, an asphalt skid pad and a dirt field with
// ramps for drifting and jumps, a concrete car park, and walls at the edge of the world.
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

    static MapData Generate(uint64_t seed);
};

}  // namespace smk
