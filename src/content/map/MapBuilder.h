#pragma once
// Builds the open map's scene objects from its data: a mesh and a static triangle collider per
// surface (so a wheel's ground hit tells road from off-road by the collider's material), boxes
// for the buildings, walls and barriers, wedges for the ramps, slopes for the banks, and the
// spawn points; dressed with models and textures by MapDressing.
#include <memory>
#include <string>
#include <vector>

#include "content/map/MapData.h"

namespace smk {

class Engine;
class GameObject;
class PhysicsMaterial;

struct BuiltMap {
    GameObject* root = nullptr;
    std::vector<GameObject*> spawnPoints;
    float outOfMapHeight = 0.f;
    int triangleCount = 0;  // of the static colliders
    int dressingDraws = 0;  // batched objects of the map's dressing
};

class MapBuilder {
public:
    // Loads assets/maps/<name>.json through the engine's resources ("Maps/" + name).
    static bool Load(Engine& engine, const std::string& name, MapData& out, std::string& error);
    static BuiltMap Build(Engine& engine, const MapData& map);
    // The shared physics material of a surface, by the name game code compares.
    static std::shared_ptr<PhysicsMaterial> SurfaceMaterial(Engine& engine, MapSurface surface);
    // The shared material of the barriers: slick and bouncy, so a car glances off.
    static std::shared_ptr<PhysicsMaterial> BarrierMaterial(Engine& engine);
};

}  // namespace smk
