/*
 * Loads a map's data and builds its scene from it. Build gathers roads, low areas, ramps and banks
 * into one geometry per surface, twice over: a full set for the colliders and a set for drawing
 * that leaves the asphalt roads to the dressing. Raised areas, buildings, walls and barriers
 * become separate boxes. Physics materials are made on first use and kept in the engine's
 * services, so maps built in the same engine share them.
 */
#include "content/map/MapBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "content/map/EdgeCushion.h"
#include "content/map/MapDressing.h"
#include "content/map/MapMeshes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"

namespace smk {

namespace {
constexpr float kAsphaltFriction = 1.0f;
constexpr float kDirtFriction = 0.7f;
constexpr float kConcreteFriction = 0.9f;
constexpr float kRaisedArea = 0.5f;  // an area whose top is higher than this is a solid block
// The world-edge barrier: a car that hits it keeps some of its speed back into the map and slides
// along it, rather than stopping dead against it.
constexpr const char* kBarrierMaterial = "Barrier";
constexpr float kBarrierFriction = 0.05f;
constexpr float kBarrierBounce = 0.35f;

// Colours the raised blocks only; the ground-level surfaces get their look from MapDressing.
Color SurfaceColor(MapSurface s) {
    switch (s) {
        case MapSurface::Asphalt: return Color(0.16f, 0.16f, 0.18f, 1);
        case MapSurface::OffRoad: return Color(0.34f, 0.40f, 0.22f, 1);
        case MapSurface::Concrete: return Color(0.58f, 0.57f, 0.54f, 1);
    }
    return Color::gray;
}

// Keeps one shared material per surface name in the engine, as the road's asphalt must be one
// material that every road collider points at.
struct SurfaceMaterials {
    // Holds the barriers' material too, filed under its own name beside the surfaces.
    std::map<std::string, std::shared_ptr<PhysicsMaterial>> byName;
};

void AddVisual(Engine& e, GameObject* obj, std::shared_ptr<Mesh> mesh, const Color& color) {
    obj->AddComponent<MeshFilter>(std::move(mesh));
    obj->AddComponent<MeshRenderer>(Renderer::MaterialList{StandardShaders::Of(e).Lit(color, obj->name())});
}

// The surface's collider, drawn with its textured look (`look`: the surface without the asphalt
// roads, which the dressing draws with their markings).
GameObject* SurfaceObject(Engine& e, GameObject* root, MapSurface surface, const SurfaceGeometry& g,
                          const SurfaceGeometry& look) {
    GameObject* obj = e.CreateObject(std::string("Surface_") + SurfaceMaterialName(surface), root);
    // A surface made of asphalt roads alone has nothing to draw here, yet still needs its
    // collider.
    if (!look.empty()) {
        obj->AddComponent<MeshFilter>(look.ToMesh(obj->name()));
        obj->AddComponent<MeshRenderer>(Renderer::MaterialList{MapDressing::SurfaceLook(e, surface)});
    }
    auto* col = obj->AddComponent<MeshCollider>();
    col->SetSharedMesh(g.ToPhysicsMesh());
    col->SetSharedMaterial(MapBuilder::SurfaceMaterial(e, surface));
    return obj;
}

// A solid block; `drawn` false leaves its look to the dressing (the buildings).
void AddBox(Engine& e, GameObject* parent, const std::string& name, const MapBlock& b,
            std::shared_ptr<PhysicsMaterial> material, bool drawn = true) {
    GameObject* obj = e.CreateObject(name, parent);
    // A block's center.y is its base, not its middle, so the box is lifted by half its height:
    // base 0 and height 8 put the centre at 4.
    obj->transform().SetPosition({b.center.x, b.center.y + b.size.y / 2.f, b.center.z});
    obj->transform().SetEulerAngles({0, b.yawDegrees, 0});
    if (drawn) AddVisual(e, obj, std::make_shared<Mesh>(ProceduralMesh::Box(b.size)), b.color);
    auto* col = obj->AddComponent<BoxCollider>();
    col->SetSize(b.size);
    if (material) col->SetSharedMaterial(std::move(material));
}
}  // namespace

std::shared_ptr<PhysicsMaterial> MapBuilder::SurfaceMaterial(Engine& engine, MapSurface surface) {
    auto* table = engine.services().Get<SurfaceMaterials>();
    // The table is made on the first request and then read back from the services, so later calls
    // return the same pointers.
    if (!table) {
        engine.services().Set<SurfaceMaterials>(std::make_shared<SurfaceMaterials>());
        table = engine.services().Get<SurfaceMaterials>();
    }
    const std::string name = SurfaceMaterialName(surface);
    // A reference to the table's entry, so filling an empty slot also stores the material for the
    // next caller.
    auto& slot = table->byName[name];
    if (!slot) {
        float f = surface == MapSurface::Asphalt ? kAsphaltFriction
                  : surface == MapSurface::Concrete ? kConcreteFriction : kDirtFriction;
        // Both friction values are the same, and driving surfaces get no bounce.
        slot = std::make_shared<PhysicsMaterial>(name, f, f, 0.f);
    }
    return slot;
}

std::shared_ptr<PhysicsMaterial> MapBuilder::BarrierMaterial(Engine& engine) {
    SurfaceMaterial(engine, MapSurface::Asphalt);  // makes the table
    auto& slot = engine.services().Get<SurfaceMaterials>()->byName[kBarrierMaterial];
    if (!slot) {
        slot = std::make_shared<PhysicsMaterial>(kBarrierMaterial, kBarrierFriction, kBarrierFriction, kBarrierBounce);
        // The lower friction and the higher bounce of the touching pair count, so the barrier's
        // 0.05 and 0.35 hold against a body that grips more and bounces less.
        slot->SetFrictionCombine(PhysicsMaterialCombine::Minimum);
        slot->SetBounceCombine(PhysicsMaterialCombine::Maximum);
    }
    return slot;
}

// Reads the file as text and parses it. On failure `error` names the map and `out` keeps its old
// content, because FromJson assigns it only at the end.
bool MapBuilder::Load(Engine& engine, const std::string& name, MapData& out, std::string& error) {
    auto text = Resources::Of(engine).LoadText("Maps/" + name);
    if (!text) {
        error = "no map file Maps/" + name + ".json under " + Resources::Of(engine).assetsRoot();
        return false;
    }
    if (!MapData::FromJson(text->text, out, error)) {
        error = "Maps/" + name + ".json: " + error;
        return false;
    }
    return true;
}

BuiltMap MapBuilder::Build(Engine& e, const MapData& map) {
    BuiltMap built;
    built.outOfMapHeight = map.outOfMapHeight;
    Engine::BuildScope scope(e);
    built.root = e.CreateObject("OpenMap");

    // Indexed by the MapSurface value, so a new surface needs larger arrays here, a longer loop
    // below and a wider range in ReadSurface.
    std::array<SurfaceGeometry, 3> surfaces, looks;
    surfaces[static_cast<int>(MapSurface::OffRoad)].AddGround(map.groundHalfSize);
    looks[static_cast<int>(MapSurface::OffRoad)].AddGround(map.groundHalfSize);
    for (auto& r : map.roads) {
        surfaces[static_cast<int>(r.surface)].AddRoad(r);
        if (r.surface != MapSurface::Asphalt) looks[static_cast<int>(r.surface)].AddRoad(r);
    }
    std::vector<const MapArea*> raised;
    for (auto& a : map.areas) {
        // An area at exactly 0.5 m still joins the surface mesh; only higher ones are set aside as
        // blocks.
        if (a.center.y > kRaisedArea) {
            raised.push_back(&a);
        } else {
            surfaces[static_cast<int>(a.surface)].AddArea(a);
            looks[static_cast<int>(a.surface)].AddArea(a);
        }
    }
    for (auto& r : map.ramps) {
        // Ramps carry no surface of their own: they join the concrete mesh and so get its
        // friction.
        surfaces[static_cast<int>(MapSurface::Concrete)].AddRamp(r);
        looks[static_cast<int>(MapSurface::Concrete)].AddRamp(r);
    }
    for (auto& b : map.banks) {
        surfaces[static_cast<int>(b.surface)].AddBank(b);
        looks[static_cast<int>(b.surface)].AddBank(b);
    }
    for (int s = 0; s < 3; ++s) {
        if (surfaces[static_cast<size_t>(s)].empty()) continue;
        SurfaceObject(e, built.root, static_cast<MapSurface>(s), surfaces[static_cast<size_t>(s)],
                      looks[static_cast<size_t>(s)]);
        // Counts the triangles of the surface colliders only; the boxes and the drawn copies are
        // left out.
        built.triangleCount += surfaces[static_cast<size_t>(s)].triangleCount();
    }
    // Raised areas (the hill's top) are solid blocks whose top is the driving surface.
    for (size_t i = 0; i < raised.size(); ++i) {
        const MapArea& a = *raised[i];
        // The box stands on height 0 and is as tall as the area's center.y, so its top lands
        // there: 6 makes a 6 m block centred at 3. The area's size.y is its extent along z.
        MapBlock hill{{a.center.x, 0, a.center.z}, {a.size.x, a.center.y, a.size.y}, a.yawDegrees, SurfaceColor(a.surface)};
        AddBox(e, built.root, "Hill_" + std::to_string(i), hill, SurfaceMaterial(e, a.surface));
    }
    GameObject* town = e.CreateObject("Buildings", built.root);
    for (size_t i = 0; i < map.blocks.size(); ++i) AddBox(e, town, "Building_" + std::to_string(i), map.blocks[i], nullptr, false);
    GameObject* walls = e.CreateObject("Walls", built.root);
    for (size_t i = 0; i < map.walls.size(); ++i)  // the low ones are drawn as guard rails by the dressing
        AddBox(e, walls, "Wall_" + std::to_string(i), map.walls[i], nullptr, map.walls[i].size.y > MapDressing::kRailMaxHeight);
    GameObject* barriers = e.CreateObject("Barriers", built.root);
    for (size_t i = 0; i < map.barriers.size(); ++i)
        AddBox(e, barriers, "Barrier_" + std::to_string(i), map.barriers[i], BarrierMaterial(e));
    // Zero means no cushion, and then the barriers alone hold cars in.
    if (map.edgeCushion > 0.f) {
        auto* cushion = barriers->AddComponent<EdgeCushion>();
        cushion->halfSize = map.groundHalfSize;
        // Capped so that the zone's inner edge, halfSize - depth, does not fall below zero. A half
        // size of 1000 and a depth of 40 start the zone 960 m out.
        cushion->depth = std::min(map.edgeCushion, map.groundHalfSize);
    }
    built.dressingDraws = MapDressing::Dress(e, built.root, map);
    GameObject* spawns = e.CreateObject("SpawnPoints", built.root);
    for (size_t i = 0; i < map.spawns.size(); ++i) {
        GameObject* sp = e.CreateObject("SpawnPoint_" + std::to_string(i), spawns);
        sp->transform().SetPosition(map.spawns[i].position);
        sp->transform().SetEulerAngles({0, map.spawns[i].yawDegrees, 0});
        // Kept in the order of map.spawns, so an index means the same spawn in both.
        built.spawnPoints.push_back(sp);
    }
    return built;
}

}  // namespace smk
