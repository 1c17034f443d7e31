/*
 * Turns a MapData into drawn scenery by adding faces and placed models to one StaticBatch, which
 * is built into scene objects at the very end. Dress drives it: roads first, then buildings,
 * street furniture, the ring's lamps and rails, groves and ramp boards. Materials come from one
 * Looks per engine, held by the engine's services, so the batch and the public look functions hand
 * out the same ones. Whatever varies is drawn from Hash over stable indices or distances, so the
 * same map data is dressed the same way each time.
 */
#include "content/map/MapDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/map/RoadDressing.h"
#include "content/map/StaticBatch.h"
#include "engine/core/Engine.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"

namespace smk::MapDressing {

namespace {

constexpr const char* kFacades[] = {"Textures/FacadePlaster", "Textures/FacadeBrick", "Textures/FacadeGlass"};
constexpr float kParapetHeight = 0.7f;
constexpr float kParapetDepth = 0.35f;
constexpr float kRoofTile = 8.f;
constexpr float kLightSpacing = 44.f;
constexpr float kLightInset = 1.2f;  // from the road's edge onto the pavement
constexpr float kTreeSpacing = 56.f;
constexpr float kTreeInset = 2.6f;
constexpr float kClearance = 2.f;  // trees and lights keep this far from buildings and plazas
constexpr float kRampLift = 0.03f;  // the chevron boards sit just over the ramp's own surface
constexpr int kGroves = 40;
constexpr int kTreesPerGrove = 12;
constexpr float kGroveRadius = 28.f;
constexpr float kGroveRoadClearance = 10.f;
constexpr float kRingLightSpacing = 60.f;
constexpr float kRingLightInset = 2.5f;
constexpr float kRailModelHeight = 0.75f;
constexpr float kRailPiece = 4.f;        // the guard rail model's length
// Grove centres fall within this many metres of the origin on x and on z; a tree can stand up to
// kGroveRadius further out.
constexpr float kWildTreeRange = 960.f;

// A repeatable number in [0, 1) from an index (never the engine's random numbers).
float Hash(uint32_t i, uint32_t salt) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on. Calls that share an index
    // pass different salts, so a tree's size and turn, say, do not move together.
    uint32_t h = i * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

std::shared_ptr<Material> Textured(Engine& e, const std::string& name, const char* texture, float gloss = 0.1f) {
    auto m = StandardShaders::Of(e).Lit(Color::white, name);
    // Without the texture the material stays plain white rather than failing.
    if (auto t = Resources::Of(e).LoadTexture(texture)) m->SetTexture("_MainTex", t);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The map's shared looks, made once per engine.
struct Looks {
    std::shared_ptr<Material> grass, asphalt, pavement;
    RoadLook road;
    std::shared_ptr<Material> facades[3], roof, parapet;
};

// Creates the materials on the first call for an engine and returns the stored set after that. The
// local pointer ends with the call, so the returned reference depends on the services keeping
// their own.
Looks& LooksOf(Engine& e) {
    if (auto* l = e.services().Get<Looks>()) return *l;
    auto l = std::make_shared<Looks>();
    l->grass = Textured(e, "Grass", "Textures/Grass", 0.05f);
    l->asphalt = Textured(e, "Asphalt", "Textures/Asphalt", 0.15f);
    l->pavement = Textured(e, "Pavement", "Textures/Pavement");
    // Filled by position, so the order here must follow the fields of RoadLook. Two entries reuse
    // the plain asphalt and pavement materials instead of making copies.
    l->road = {Textured(e, "Road", "Textures/AsphaltLanes", 0.15f), l->asphalt, Textured(e, "Kerb", "Textures/Pavement"),
               Textured(e, "RaceKerb", "Textures/Kerb"), l->pavement, Textured(e, "Highway", "Textures/HighwayLanes", 0.15f)};
    for (int i = 0; i < 3; ++i) l->facades[i] = Textured(e, std::string("Facade") + std::to_string(i), kFacades[i], 0.2f);
    l->roof = Textured(e, "Roof", "Textures/Roof");
    l->parapet = StandardShaders::Of(e).Lit(Color::white, "Parapet");
    e.services().Set<Looks>(l);
    return *l;
}

// Adds one facade from a to b, taking only x and z from them and the heights from base and top.
// The texture repeats a whole number of times, at least once, so no window is cut at a corner: a
// wall 30 m long and 20 m high gets round(7.5) = 8 bays and round(5.7) = 6 floors, slightly
// stretched or squeezed to fit.
void Wall(StaticBatch& batch, const std::shared_ptr<Material>& m, const Vector3& a, const Vector3& b, float base,
          float top, const Vector3& outward, const Color& tint) {
    const float length = (b - a).Magnitude();
    const float bays = std::max(1.f, std::round(length / kBayWidth));
    const float floors = std::max(1.f, std::round((top - base) / kFloorHeight));
    const Vector3 corners[4] = {{a.x, base, a.z}, {b.x, base, b.z}, {b.x, top, b.z}, {a.x, top, a.z}};
    const Vector2 uvs[4] = {{0, floors}, {bays, floors}, {bays, 0}, {0, 0}};  // row 0 of a facade is its top
    batch.AddQuad(m, corners, uvs, outward, tint);
}

// Adds a turned box without an underside. Despite its name, `centre` is the middle of the base:
// the box rises the full size.y above it.
void Box(StaticBatch& batch, const std::shared_ptr<Material>& m, const Vector3& centre, const Vector3& size,
         const Quaternion& turn, const Color& tint) {
    const Vector3 hx = turn * Vector3{size.x / 2, 0, 0}, hz = turn * Vector3{0, 0, size.z / 2};
    const Vector3 up{0, size.y, 0}, base = centre;
    // The corners go round the outline, so each one and the next, wrapping at 3, span a side.
    const Vector3 c[4] = {base - hx - hz, base + hx - hz, base + hx + hz, base - hx + hz};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vector3& p = c[i];
        const Vector3& q = c[(i + 1) % 4];
        const Vector3 side[4] = {p, q, q + up, p + up};
        const Vector3 outward = (p + q) * 0.5f - base;
        batch.AddQuad(m, side, uv, outward, tint);
    }
    const Vector3 lid[4] = {c[0] + up, c[1] + up, c[2] + up, c[3] + up};
    batch.AddQuad(m, lid, uv, Vector3::up, tint);
}

// Builds four facades, a flat roof, a parapet and one roof unit for a block whose centre lies at
// its base. The block's index in the map seeds the choices, so inserting or reordering blocks
// changes the look of those that move.
void Building(Engine& e, StaticBatch& batch, const Looks& looks, const MapBlock& b, uint32_t index) {
    // Hash stays below 1, so this gives 0, 1 or 2, the index into kFacades.
    const int style = static_cast<int>(Hash(index, 1) * 3.f) % 3;
    const Quaternion turn = Quaternion::Euler(0, b.yawDegrees, 0);
    const Vector3 hx = turn * Vector3{b.size.x / 2, 0, 0}, hz = turn * Vector3{0, 0, b.size.z / 2};
    const Vector3 c = b.center;
    const Vector3 corners[4] = {c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz};
    // Brick and glass carry their own colour; plaster takes the block's.
    const Color tint = style == 0 ? b.color : Color::Lerp(b.color, Color::white, 0.6f);
    const float top = c.y + b.size.y;
    for (int i = 0; i < 4; ++i) {
        const Vector3& p = corners[i];
        const Vector3& q = corners[(i + 1) % 4];
        const Vector3 outward = ((p + q) * 0.5f - c);
        Wall(batch, looks.facades[style], p, q, c.y, top, {outward.x, 0, outward.z}, tint);
    }
    const Vector3 lid[4] = {corners[0] + Vector3{0, b.size.y, 0}, corners[1] + Vector3{0, b.size.y, 0},
                            corners[2] + Vector3{0, b.size.y, 0}, corners[3] + Vector3{0, b.size.y, 0}};
    Vector2 uv[4];
    // Roof texture coordinates come from world x and z, so the tiles keep their size on any roof
    // and do not turn with the building.
    for (int i = 0; i < 4; ++i) uv[i] = {lid[i].x / kRoofTile, lid[i].z / kRoofTile};
    batch.AddQuad(looks.roof, lid, uv, Vector3::up);
    // A parapet round the roof's edge.
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = lid[i], q = lid[(i + 1) % 4];
        const Vector3 mid = (p + q) * 0.5f, along = q - p;
        // Half the parapet's depth towards the middle, which puts its outer face flush with the
        // facade. The centre is raised to the edge's height first to keep the shift level.
        const Vector3 inward = (Vector3{c.x, mid.y, c.z} - mid).Normalized() * (kParapetDepth / 2);
        // The box is long in z, so it is turned until z runs along this edge; the factor converts
        // radians to degrees.
        const float yaw = std::atan2(along.x, along.z) * 57.29578f;
        Box(batch, looks.parapet, mid + inward, {kParapetDepth, kParapetHeight, along.Magnitude()},
            Quaternion::Euler(0, yaw, 0), Color::Lerp(tint, Color::white, 0.3f));
    }
    const char* unit = Hash(index, 2) < 0.5f ? "Models/World/RoofUnit" : "Models/World/WaterTank";
    // Each offset is at most half of a half-size, so the unit stays in the middle of the roof: on
    // a 40 m side it is placed within 10 m of the centre.
    const Vector3 spot = c + hx * (Hash(index, 3) - 0.5f) + hz * (Hash(index, 4) - 0.5f) + Vector3{0, b.size.y, 0};
    batch.AddModel(e, Resources::Of(e).LoadModel(unit), {spot, turn, Vector3::one});
}

// Tells whether a point lies within `margin` metres of a block or an area seen from above. The
// point is turned into each rectangle's own frame, where the test is a plain comparison per axis;
// height plays no part.
bool Blocked(const MapData& map, const Vector3& p, float margin) {
    for (const MapBlock& b : map.blocks) {
        const Vector3 local = Quaternion::Inverse(Quaternion::Euler(0, b.yawDegrees, 0)) * (p - b.center);
        if (std::fabs(local.x) < b.size.x / 2 + margin && std::fabs(local.z) < b.size.z / 2 + margin) return true;
    }
    for (const MapArea& a : map.areas) {
        const Vector3 local = Quaternion::Inverse(Quaternion::Euler(0, a.yawDegrees, 0)) * (p - a.center);
        // An area's size is two-dimensional: its y is the depth along z.
        if (std::fabs(local.x) < a.size.x / 2 + margin && std::fabs(local.z) < a.size.y / 2 + margin) return true;
    }
    return false;
}

// Distance on the ground plane from p to the nearest road edge, negative on a road. `width`
// receives that road's width; with no roads it is left as it was and the result is 1e9.
float RoadDistance(const MapData& map, const Vector3& p, float& width) {
    float best = 1e9f;
    for (const RoadSegment& r : map.roads) {
        const Vector3 a{r.from.x, 0, r.from.z}, d = Vector3{r.to.x, 0, r.to.z} - a;
        // Clamping to 0..1 measures from an end point when p lies beyond the road, and the small
        // floor avoids dividing by zero on a road without length.
        const float t = std::clamp(Vector3::Dot(Vector3{p.x, 0, p.z} - a, d) / std::max(d.SqrMagnitude(), 1e-6f), 0.f, 1.f);
        const float dist = (Vector3{p.x, 0, p.z} - (a + d * t)).Magnitude() - r.width / 2;
        if (dist < best) best = dist, width = r.width;
    }
    return best;
}

// Lines the level town roads with lamps and trees, walking each piece that RoadDressing::Pieces
// gives, with positions in metres from the road's start. Wide roads and those climbing more than
// 0.1 m are passed over. Spots too near a building or area are dropped, not moved, so the rhythm
// of the rest holds.
void TownStreetFurniture(Engine& e, StaticBatch& batch, const MapData& map) {
    auto light = Resources::Of(e).LoadModel("Models/World/StreetLight");
    auto tree = Resources::Of(e).LoadModel("Models/World/Tree");
    for (size_t i = 0; i < map.roads.size(); ++i) {
        const RoadSegment& r = map.roads[i];
        if (r.width > RoadDressing::kTownRoadMaxWidth || std::fabs(r.to.y - r.from.y) > 0.1f) continue;
        const Vector3 d = r.to - r.from;
        const float length = d.Magnitude();
        const Vector3 dir = d * (1.f / length), side{dir.z, 0, -dir.x};
        const float edge = r.width / 2 + RoadDressing::kKerbWidth;
        for (const RoadPiece& p : RoadDressing::Pieces(map.roads, i)) {
            for (float s = p.from + 8.f; s < p.to - 8.f; s += kLightSpacing) {
                // Each step adds one whole spacing, so the quotient grows by one and the lamps
                // alternate sides. A piece starting at 0 has lamps at 8 m and 52 m, quotients 0
                // and 1.
                const float sideSign = (static_cast<int>(s / kLightSpacing) % 2) ? 1.f : -1.f;
                const Vector3 at = r.from + dir * s + side * (sideSign * (edge + kLightInset));
                if (Blocked(map, at, 0.5f)) continue;
                // The arm reaches over the road.
                batch.AddModel(e, light, {at, Quaternion::LookRotation(side * -sideSign), Vector3::one});
            }
            for (float s = p.from + 14.f; s < p.to - 10.f; s += kTreeSpacing) {
                // Trees stand on alternate sides.
                for (float sideSign : {static_cast<int>(s / kTreeSpacing) % 2 ? 1.f : -1.f}) {
                    const Vector3 at = r.from + dir * s + side * (sideSign * (edge + kTreeInset));
                    if (Blocked(map, at, kClearance)) continue;
                    // The road index is mixed in so that trees at the same distance along
                    // different roads differ in size, between 0.85 and 1.15.
                    const float size = 0.85f + 0.3f * Hash(static_cast<uint32_t>(i * 977 + s), 5);
                    batch.AddModel(e, tree, {at, Quaternion::Euler(0, 360.f * Hash(static_cast<uint32_t>(s), 6), 0),
                                             Vector3::one * size});
                }
            }
        }
    }
}

// Lamp posts along the outside of the fast ring road, and guard rails along the low walls (the
// rails stretched to the wall's height, so what a car hits is what it sees).
void RingAndRails(Engine& e, StaticBatch& batch, const MapData& map) {
    auto light = Resources::Of(e).LoadModel("Models/World/StreetLight");
    // Distance into the next wide road at which its first lamp stands. It keeps the spacing going
    // across short segments, which would otherwise each start with a lamp of their own.
    float carry = 0.f;
    for (const RoadSegment& r : map.roads) {
        if (r.width <= RoadDressing::kTownRoadMaxWidth) continue;
        const Vector3 d = r.to - r.from;
        const float length = d.Magnitude();
        const Vector3 dir = d * (1.f / length), side{dir.z, 0, -dir.x};
        // The ring runs round the centre: its outside is the side away from it.
        const Vector3 mid = (r.from + r.to) * 0.5f;
        const float out = Vector3::Dot(side, Vector3{mid.x, 0, mid.z}) > 0 ? 1.f : -1.f;
        for (float s = carry; s < length; s += kRingLightSpacing) {
            const Vector3 at = r.from + dir * s + side * (out * (r.width / 2 + kRingLightInset));
            batch.AddModel(e, light, {at, Quaternion::LookRotation(side * -out), Vector3::one});
        }
        // A 100 m road entered at 0 has lamps at 0 and 60; the next is due at 120, and fmod gives
        // -40, so 60 is added for 20 m into the next road. A 23.5 m road entered at 30 gets no
        // lamp and passes on 6.5.
        carry = std::fmod(carry - length, kRingLightSpacing);
        if (carry < 0) carry += kRingLightSpacing;
    }
    auto rail = Resources::Of(e).LoadModel("Models/World/GuardRail");
    for (const MapBlock& w : map.walls) {
        if (w.size.y > kRailMaxHeight) continue;
        // The rail model runs along z, so a wall that is longer in x needs a further quarter turn.
        const bool alongX = w.size.x > w.size.z;
        const float length = alongX ? w.size.x : w.size.z;
        const Quaternion turn = Quaternion::Euler(0, w.yawDegrees + (alongX ? 90.f : 0.f), 0);
        // Whole pieces stretched to fill the wall exactly: 10 m gives round(2.5) = 3 pieces of
        // 3.33 m, each scaled to 0.83 of the model's length.
        const int pieces = std::max(1, static_cast<int>(std::round(length / kRailPiece)));
        const float piece = length / static_cast<float>(pieces);
        for (int i = 0; i < pieces; ++i) {
            const Vector3 at = w.center + turn * Vector3{0, 0, -length / 2 + piece * (static_cast<float>(i) + 0.5f)};
            batch.AddModel(e, rail, {at, turn, {1.f, w.size.y / kRailModelHeight, piece / kRailPiece}});
        }
    }
}

// Decides whether a grove tree may stand at a ground point. RoadDistance measures from the road's
// edge, so the clearance is the same beside wide and narrow roads; the width it reports is not
// needed here.
bool Clear(const MapData& map, const Vector3& at) {
    float width = 0;
    if (RoadDistance(map, at, width) < kGroveRoadClearance || Blocked(map, at, 6.f)) return false;
    for (const MapRamp& r : map.ramps)
        if ((r.position - at).Magnitude() < 40.f) return false;
    for (const MapSpawn& s : map.spawns)
        if ((s.position - at).Magnitude() < 30.f) return false;
    for (const MapBank& b : map.banks)
        if ((Vector3{b.footFrom.x, 0, b.footFrom.z} - at).Magnitude() < 60.f) return false;
    return true;
}

// Groves of trees, pines and bushes on the open ground, away from roads, buildings and ramps.
void WildTrees(Engine& e, StaticBatch& batch, const MapData& map) {
    const char* kinds[] = {"Models/World/Tree", "Models/World/Pine", "Models/World/Bush"};
    std::shared_ptr<Model> models[3];
    for (int k = 0; k < 3; ++k) models[k] = Resources::Of(e).LoadModel(kinds[k]);
    for (uint32_t g = 0; g < kGroves; ++g) {
        const Vector3 centre{(Hash(g, 20) * 2.f - 1.f) * kWildTreeRange, 0, (Hash(g, 21) * 2.f - 1.f) * kWildTreeRange};
        const int pines = Hash(g, 22) < 0.5f ? 1 : 0;  // a grove is broadleaf or pine, with bushes
        for (uint32_t t = 0; t < kTreesPerGrove; ++t) {
            // Fewer than 97 trees per grove keeps this number unique to each tree.
            const uint32_t i = g * 97u + t;
            // The square root spreads trees evenly over the disc; a plain random radius would
            // crowd them at the centre.
            const float angle = 6.2831853f * Hash(i, 23), reach = kGroveRadius * std::sqrt(Hash(i, 24));
            const Vector3 at = centre + Vector3{std::cos(angle) * reach, 0, std::sin(angle) * reach};
            // A refused spot is skipped without another try, so groves near roads or buildings
            // come out thinner.
            if (!Clear(map, at)) continue;
            // About a quarter become bushes (index 2); the others take the grove's own kind, 0 or
            // 1.
            const int kind = Hash(i, 12) < 0.25f ? 2 : pines;
            const float size = 0.8f + 0.6f * Hash(i, 13);
            batch.AddModel(e, models[kind], {at, Quaternion::Euler(0, 360.f * Hash(i, 14), 0), Vector3::one * size});
        }
    }
}

// The model is scaled directly by the ramp's width, height and length, so it has to be authored at
// unit size with its origin at the foot.
void Ramps(Engine& e, StaticBatch& batch, const MapData& map) {
    auto ramp = Resources::Of(e).LoadModel("Models/World/Ramp");
    for (const MapRamp& r : map.ramps)
        batch.AddModel(e, ramp, {r.position + Vector3{0, kRampLift, 0}, Quaternion::Euler(0, r.yawDegrees, 0),
                                 {r.width, r.height, r.length}});
}

}  // namespace

std::shared_ptr<Material> SurfaceLook(Engine& engine, MapSurface surface) {
    Looks& l = LooksOf(engine);
    switch (surface) {
        case MapSurface::Asphalt: return l.asphalt;
        case MapSurface::OffRoad: return l.grass;
        case MapSurface::Concrete: return l.pavement;
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return l.grass;
}

std::vector<std::shared_ptr<Material>> FacadeLooks(Engine& engine) {
    const Looks& l = LooksOf(engine);
    return {l.facades[0], l.facades[1], l.facades[2]};
}

// The two remaining road materials are the asphalt and pavement already listed, so nothing appears
// twice.
std::vector<std::shared_ptr<Material>> PavedLooks(Engine& engine) {
    const Looks& l = LooksOf(engine);
    return {l.asphalt, l.pavement, l.road.lanes, l.road.kerb, l.road.raceKerb, l.road.highway};
}

// The batch only collects until Build, so every step that adds to it has to come before the last
// line.
int Dress(Engine& e, GameObject* root, const MapData& map) {
    Engine::BuildScope scope(e);
    const Looks& looks = LooksOf(e);
    StaticBatch batch;
    RoadDressing::Dress(batch, map, looks.road);
    for (size_t i = 0; i < map.blocks.size(); ++i) Building(e, batch, looks, map.blocks[i], static_cast<uint32_t>(i));
    TownStreetFurniture(e, batch, map);
    RingAndRails(e, batch, map);
    WildTrees(e, batch, map);
    Ramps(e, batch, map);
    return batch.Build(e, e.CreateObject(kObjectName, root), kObjectName, kDetailLayer);
}

}  // namespace smk::MapDressing
