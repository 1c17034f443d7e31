#pragma once
// The map's breakable props and collectibles: rows of cones, crates and cartons, fences round the
// drift park and along dirt roads, signs and loose barrels beside the roads, explosive barrels, and a collectible
// spawner over each of the town's plazas, whose concrete is marked for collectibles. The props of
// each part of the map are drawn by one batch.
namespace smk {

class Engine;
struct MapData;

struct BreakableCounts {
    int props = 0;
    int spawners = 0;
    int batches = 0;
};

BreakableCounts AddBreakables(Engine& engine, const MapData& map);

}  // namespace smk
