#pragma once
// Dresses the open map from its data with the authored models and textures: roads (RoadDressing),
// buildings with windowed facades, parapets and roof units in a few styles, street lights along the
// town roads, trees and bushes on the open ground, chevron boards on the ramps, textured ground.
// Everything is batched (StaticBatch) into a few meshes per map cell. Seen only: the colliders stay
// the map builder's, so the dressing never changes how a car drives.
#include <memory>
#include <vector>

#include "content/map/MapData.h"

namespace smk {

class Engine;
class GameObject;
class Material;

namespace MapDressing {

inline constexpr const char* kObjectName = "Dressing";
// The layer of the small things (trees, lamp posts, roof units): the chase camera draws them to a
// nearer distance than the buildings and roads.
inline constexpr int kDetailLayer = 12;
inline constexpr float kDetailCullDistance = 450.f;  // m
inline constexpr float kFloorHeight = 3.5f;  // m per storey of a facade
inline constexpr float kBayWidth = 4.f;      // m per window bay
inline constexpr float kRailMaxHeight = 1.5f;  // walls up to this high are drawn as guard rails

// The textured material of a map surface (grass, asphalt, pavement), shared by the whole map.
std::shared_ptr<Material> SurfaceLook(Engine& engine, MapSurface surface);
// The facade materials, in the order plaster, brick, glass (the weather lights their windows at night).
std::vector<std::shared_ptr<Material>> FacadeLooks(Engine& engine);
// The materials of the roads and paved ground, which the rain makes wet.
std::vector<std::shared_ptr<Material>> PavedLooks(Engine& engine);
// The dressing under `root`; returns the number of batched objects made (each one draw).
int Dress(Engine& engine, GameObject* root, const MapData& map);

}  // namespace MapDressing
}  // namespace smk
