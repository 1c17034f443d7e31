#pragma once
// The roads as a player sees them: asphalt with lane markings cut into pieces between junctions,
// plain asphalt over each junction (so no markings cross it), and beside town roads a kerb and a
// pavement; the fast ring road gets red and white kerbs instead. Seen only: the roads' colliders are
// the map surfaces' (MapBuilder).
#include <memory>
#include <vector>

#include "content/map/MapData.h"

namespace smk {

class Material;
class StaticBatch;

struct RoadLook {
    std::shared_ptr<Material> lanes, junction, kerb, raceKerb, pavement, highway;
};

// A stretch of road between two junctions, as distances along the road from its start.
struct RoadPiece {
    float from = 0.f;
    float to = 0.f;
};

namespace RoadDressing {

inline constexpr float kTownRoadMaxWidth = 16.f;  // wider roads are the fast ring road
inline constexpr float kPavementWidth = 3.f;
inline constexpr float kKerbWidth = 0.35f;

// The pieces of road `index` left between its junctions with the other roads.
std::vector<RoadPiece> Pieces(const std::vector<RoadSegment>& roads, size_t index);
void Dress(StaticBatch& batch, const MapData& map, const RoadLook& look);

}  // namespace RoadDressing
}  // namespace smk
