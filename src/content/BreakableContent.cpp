#include "content/BreakableContent.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "content/BreakableBatch.h"
#include "content/BreakableProps.h"
#include "content/map/MapData.h"
#include "content/map/MapDressing.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "stunts/CollectibleSurfaceType.h"
#include "stunts/MisteryBoxSpawner.h"

namespace smk {

namespace {
constexpr float kMinRoad = 40.0f;          // m: shorter pieces (junction stubs) get nothing
constexpr float kBatchCell = 400.0f;       // m: the props of one cell share a batch
// m: what one break merges again, against a draw per cell and material (docs/performance.md)
constexpr float kRoadPropCell = 200.0f;
constexpr float kCollectibleCell = 30.0f;
constexpr float kOutside = 0.9f;           // m beyond the road's edge for what stands beside it
constexpr float kConeInset = 1.2f;         // m inside the edge for the cone rows
constexpr float kConeSpacing = 3.0f;
constexpr int kConesInRow = 5;
constexpr float kFencePanel = 2.5f;       // m: one panel's width
constexpr float kSpawnerHeight = 6.0f;     // m above the plaza
constexpr float kPlazaMargin = 4.0f;       // m kept free at the plaza's edge
constexpr float kRaisedArea = 1.0f;        // areas above this are the hill's top, not plazas
constexpr std::uint64_t kSpawnerSeed = 0xB0C5;
constexpr const char* kConcreteSurface = "Surface_Concrete";

struct Frame {
    Vector3 from, dir, side;
    float length = 0, yaw = 0, width = 0;
    Vector3 At(float share, float lateral) const { return from + dir * (length * share) + side * lateral; }
};

Frame FrameOf(const RoadSegment& r) {
    Frame f;
    Vector3 d = r.to - r.from;
    d.y = 0;
    f.length = d.Magnitude();
    f.from = r.from;
    f.dir = f.length > 0 ? d * (1.0f / f.length) : Vector3::forward;
    f.side = {f.dir.z, 0, -f.dir.x};
    f.yaw = std::atan2(f.dir.x, f.dir.z) * Mathf::Rad2Deg;
    f.width = r.width;
    return f;
}

struct Placer {
    Engine& e;
    BreakableProps::Kit kit;
    GameObject* root;
    std::map<std::pair<int, int>, BreakableBatch*> batches;
    BreakableCounts counts;
    std::map<std::string, int> ofKind;

    BreakableBatch* BatchAt(const Vector3& p) {
        const std::pair<int, int> key{static_cast<int>(std::floor(p.x / kBatchCell)),
                                      static_cast<int>(std::floor(p.z / kBatchCell))};
        BreakableBatch*& b = batches[key];
        if (!b) {
            GameObject* g = e.CreateObject("BreakableBatch_" + std::to_string(key.first) + "_" + std::to_string(key.second), root);
            b = g->AddComponent<BreakableBatch>();
            b->layer = MapDressing::kDetailLayer;
            b->cellSize = kRoadPropCell;
            ++counts.batches;
        }
        return b;
    }
    // Each prop is named after its kind and its number on the map ("Cone_12"), for scripts.
    void Put(PropKind kind, const Vector3& at, float yaw) {
        GameObject* g = kit.Make(kind, at, yaw, root, BatchAt(at));
        g->SetName(g->name() + "_" + std::to_string(ofKind[g->name()]++));
        ++counts.props;
    }

    void Road(const RoadSegment& road, int i) {
        const Frame f = FrameOf(road);
        if (f.length < kMinRoad) return;
        const float edge = f.width / 2.0f;
        if (road.surface == MapSurface::OffRoad) {
            // A fence run along the dirt road, panel after panel.
            for (int k = 0; k < 4; ++k)
                Put(PropKind::Fence, f.At(0.5f, 0) + f.dir * (kFencePanel * static_cast<float>(k)) + f.side * (edge + kOutside),
                    f.yaw + 90.0f);
            return;
        }
        if (i % 3 == 1)
            for (int k = 0; k < kConesInRow; ++k)
                Put(PropKind::Cone, f.At(0.15f, -(edge - kConeInset)) + f.dir * (kConeSpacing * static_cast<float>(k)), f.yaw);
        if (i % 3 == 2) {
            const Vector3 c = f.At(0.85f, -(edge + kOutside));
            Put(PropKind::ExplosiveBarrel, c, f.yaw);
            Put(PropKind::ExplosiveBarrel, c + f.dir * 1.0f, f.yaw);
            Put(PropKind::Carton, c - f.dir * 1.2f, f.yaw + 10.0f);
            Put(PropKind::Carton, c - f.dir * 1.2f - f.side * 0.8f, f.yaw - 15.0f);
            Put(PropKind::Crate, c + f.dir * 2.3f - f.side * 0.4f, f.yaw + 5.0f);
        }
        if (i % 4 == 0)
            for (int k = 0; k < 3; ++k)
                Put(PropKind::Barrel, f.At(0.4f, edge + kOutside) + f.dir * (0.75f * static_cast<float>(k)), 0.0f);
        if (i % 2 == 0) Put(PropKind::Sign, f.At(0.05f, edge + kOutside + 0.6f), f.yaw + 180.0f);
    }

    // Runs of fence panels along the sides of an open asphalt area (the drift park), two a side.
    void FencedArea(const MapArea& a) {
        const float hx = a.size.x / 2, hz = a.size.y / 2;
        for (float share : {-1.0f / 3.0f, 1.0f / 3.0f}) {
            for (int k = 0; k < 4; ++k) {
                const float step = kFencePanel * (static_cast<float>(k) - 1.5f);
                Put(PropKind::Fence, {a.center.x + share * hx * 2 + step, 0, a.center.z - hz}, 0.0f);
                Put(PropKind::Fence, {a.center.x + share * hx * 2 + step, 0, a.center.z + hz}, 0.0f);
                Put(PropKind::Fence, {a.center.x - hx, 0, a.center.z + share * hz * 2 + step}, 90.0f);
                Put(PropKind::Fence, {a.center.x + hx, 0, a.center.z + share * hz * 2 + step}, 90.0f);
            }
        }
    }

    void Plaza(const MapArea& a, int i) {
        // Crates and cartons stacked in two corners; collectibles over the rest.
        const float hx = a.size.x / 2 - 2.0f, hz = a.size.y / 2 - 2.0f;
        for (const Vector3 corner : {Vector3(a.center.x - hx, 0, a.center.z - hz), Vector3(a.center.x + hx, 0, a.center.z + hz)}) {
            Put(PropKind::Crate, corner, 0.0f);
            Put(PropKind::Crate, corner + Vector3(1.0f, 0, 0.1f), 8.0f);
            Put(PropKind::Carton, corner + Vector3(0.2f, 0, 1.1f), -12.0f);
            Put(PropKind::ExplosiveBarrel, corner + Vector3(1.6f, 0, 1.2f), 0.0f);
        }
        GameObject* container = e.CreateObject("CollectiblesContainer_" + std::to_string(i), root);
        GameObject* g = e.CreateObject("MisteryBoxSpawner_" + std::to_string(i), root);
        g->transform().SetPosition({a.center.x, a.center.y + kSpawnerHeight, a.center.z});
        auto* spawner = g->AddComponent<MisteryBoxSpawner>();
        spawner->MoneyBoard = kit.moneyBoard;
        spawner->Flamingo = kit.flamingo;
        spawner->CollectiblesContainer = container;
        spawner->Radious = std::min(a.size.x, a.size.y) / 2.0f - kPlazaMargin;
        spawner->Seed = kSpawnerSeed + static_cast<std::uint64_t>(i);
        // The collectibles are drawn by a batch of their own, gathered once they stand.
        auto* batch = container->AddComponent<BreakableBatch>();
        batch->GatherFrom = container;
        batch->layer = MapDressing::kDetailLayer;
        batch->cellSize = kCollectibleCell;
        ++counts.batches;
        ++counts.spawners;
    }
};
}  // namespace

BreakableCounts AddBreakables(Engine& e, const MapData& map) {
    Engine::BuildScope scope(e);
    Placer p{e, BreakableProps::Kit(e), e.CreateObject("Breakables"), {}, {}, {}};
    if (GameObject* concrete = e.Find(kConcreteSurface))
        concrete->AddComponent<CollectibleSurfaceType>()->type = CollectibleSurfaceType::Type::All;
    for (size_t i = 0; i < map.roads.size(); ++i) p.Road(map.roads[i], static_cast<int>(i));
    int plaza = 0;
    for (const MapArea& a : map.areas) {
        if (a.center.y >= kRaisedArea) continue;
        if (a.surface == MapSurface::Concrete) p.Plaza(a, plaza++);
        else p.FencedArea(a);
    }
    return p.counts;
}

}  // namespace smk
