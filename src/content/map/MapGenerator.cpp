#include "content/map/MapGenerator.h"

#include <cmath>

#include "content/map/LaneNetwork.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace smk {

namespace {
constexpr float kPitch = MapGenerator::kBlockSize + MapGenerator::kStreetWidth;
constexpr float kTownHalf = MapGenerator::kTownBlocks * kPitch / 2.f;  // centre line of the outer streets
constexpr int kRingCornerSegments = 10;

void Town(MapData& m, Random& rng) {
    for (int i = 0; i <= MapGenerator::kTownBlocks; ++i) {
        float c = -kTownHalf + i * kPitch;
        float ext = kTownHalf + MapGenerator::kStreetWidth / 2.f;
        m.roads.push_back({{c, MapGenerator::kRoadLift, -ext}, {c, MapGenerator::kRoadLift, ext}, MapGenerator::kStreetWidth});
        m.roads.push_back({{-ext, MapGenerator::kRoadLift, c}, {ext, MapGenerator::kRoadLift, c}, MapGenerator::kStreetWidth});
    }
    for (int bx = 0; bx < MapGenerator::kTownBlocks; ++bx) {
        for (int bz = 0; bz < MapGenerator::kTownBlocks; ++bz) {
            Vector3 centre{-kTownHalf + (bx + 0.5f) * kPitch, 0, -kTownHalf + (bz + 0.5f) * kPitch};
            int kind = rng.Range(0, 10);
            if (kind == 0) {  // a plaza: concrete to drift on between the houses
                m.areas.push_back({{centre.x, MapGenerator::kAreaLift, centre.z}, {MapGenerator::kBlockSize, MapGenerator::kBlockSize}, 0.f, MapSurface::Concrete});
                continue;
            }
            if (kind == 1) continue;  // a park: open ground
            // Two to four houses per block, each on its own lot.
            int lots = rng.Range(2, 5);
            float lot = MapGenerator::kBlockSize / 2.f;
            for (int l = 0; l < 4 && lots > 0; ++l) {
                if (rng.Range(0, 4) == 0 && lots < 4 - l) continue;
                --lots;
                float ox = (l % 2 == 0 ? -0.5f : 0.5f) * lot;
                float oz = (l < 2 ? -0.5f : 0.5f) * lot;
                float h = rng.Range(8.f, 42.f);
                float w = rng.Range(lot * 0.6f, lot * 0.85f);
                float d = rng.Range(lot * 0.6f, lot * 0.85f);
                float g = rng.Range(0.55f, 0.85f);
                Color col(g * rng.Range(0.9f, 1.1f), g, g * rng.Range(0.85f, 1.05f), 1.f);
                m.blocks.push_back({{centre.x + ox, 0, centre.z + oz}, {w, h, d}, 0.f, col});
            }
        }
    }
}

void Ring(MapData& m) {
    const float h = MapGenerator::kRingHalfSize, r = MapGenerator::kRingCornerRadius, y = MapGenerator::kRoadLift;
    const float s = h - r;
    // Four straights of 2 × s metres: long enough for every fast car to pass 200 km/h.
    m.roads.push_back({{-s, y, -h}, {s, y, -h}, MapGenerator::kRingWidth});
    m.roads.push_back({{h, y, -s}, {h, y, s}, MapGenerator::kRingWidth});
    m.roads.push_back({{s, y, h}, {-s, y, h}, MapGenerator::kRingWidth});
    m.roads.push_back({{-h, y, s}, {-h, y, -s}, MapGenerator::kRingWidth});
    const Vector2 centres[4] = {{s, -s}, {s, s}, {-s, s}, {-s, -s}};
    const float startAngles[4] = {-90.f, 0.f, 90.f, 180.f};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < kRingCornerSegments; ++i) {
            float a0 = (startAngles[c] + 90.f * i / kRingCornerSegments) * Mathf::Deg2Rad;
            float a1 = (startAngles[c] + 90.f * (i + 1) / kRingCornerSegments) * Mathf::Deg2Rad;
            Vector3 p0{centres[c].x + r * std::cos(a0), y, centres[c].y + r * std::sin(a0)};
            Vector3 p1{centres[c].x + r * std::cos(a1), y, centres[c].y + r * std::sin(a1)};
            m.roads.push_back({p0, p1, MapGenerator::kRingWidth + 2.f});  // wider: segments overlap at joints
        }
    }
    // Four spokes from the town's middle streets out to the ring.
    const float from = kTownHalf, to = h;
    m.roads.push_back({{0, y, from}, {0, y, to}, MapGenerator::kStreetWidth});
    m.roads.push_back({{0, y, -from}, {0, y, -to}, MapGenerator::kStreetWidth});
    m.roads.push_back({{from, y, 0}, {to, y, 0}, MapGenerator::kStreetWidth});
    m.roads.push_back({{-from, y, 0}, {-to, y, 0}, MapGenerator::kStreetWidth});
}

// A bank on each side of a square, mitred at the corners: the foot runs `run` out from the top's
// edge, down to `footY`.
void SquareBanks(MapData& m, const Vector3& top, float half, float run, float footY, float curve, MapSurface surface) {
    const float out = half + run;
    // Corners of the top and of the foot, counter-clockwise seen from above.
    const Vector2 dirs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = dirs[i], b = dirs[(i + 1) % 4];
        m.banks.push_back({{top.x + a.x * out, footY, top.z + a.y * out},
                           {top.x + b.x * out, footY, top.z + b.y * out},
                           {top.x + a.x * half, top.y, top.z + a.y * half},
                           {top.x + b.x * half, top.y, top.z + b.y * half},
                           curve,
                           surface});
    }
}

void Hill(MapData& m) {
    // A flat-topped hill north-east of the town with grass slopes all round, a road up its south
    // side and one down its west, lying on the slopes.
    const Vector3 top{450.f, MapGenerator::kHillTop, 450.f};
    const float half = MapGenerator::kHillSize / 2.f, run = MapGenerator::kHillSlope;
    m.areas.push_back({top, {MapGenerator::kHillSize, MapGenerator::kHillSize}, 0.f, MapSurface::Asphalt});
    SquareBanks(m, top, half, run, 0.f, 0.f, MapSurface::OffRoad);
    const float y = MapGenerator::kRoadLift, ty = top.y + MapGenerator::kRoadLift;
    m.roads.push_back({{top.x, y, top.z - half - run}, {top.x, ty, top.z - half}, 12.f});
    m.roads.push_back({{top.x - half, ty, top.z}, {top.x - half - run, y, top.z}, 12.f});
    // A feeder from the east spoke up to the foot of the hill road.
    m.roads.push_back({{top.x, y, 0.f}, {top.x, y, top.z - half - run}, 12.f});
    m.spawns.push_back({{top.x, top.y + 0.1f, top.z}, 180.f});
}

void DriftGrounds(MapData& m, Random& rng) {
    const float y = MapGenerator::kAreaLift;
    // Skid pad south-west, car park south-east, both with space around them.
    m.areas.push_back({{-450.f, y, -450.f}, {240.f, 240.f}, 0.f, MapSurface::Asphalt});
    m.spawns.push_back({{-450.f, 0.1f, -540.f}, 0.f});
    const Vector3 park{450.f, y, -450.f};
    m.areas.push_back({park, {180.f, 140.f}, 0.f, MapSurface::Concrete});
    m.walls.push_back({{park.x, 0, park.z - 72.f}, {180.f, 1.2f, 1.f}, 0.f, Color(0.6f, 0.6f, 0.55f, 1)});
    m.walls.push_back({{park.x + 92.f, 0, park.z}, {1.f, 1.2f, 140.f}, 0.f, Color(0.6f, 0.6f, 0.55f, 1)});
    // Ramps on the open dirt between the town and the ring, west and north-west.
    for (int i = 0; i < 6; ++i) {
        float x = -520.f + 60.f * i + rng.Range(-10.f, 10.f);
        float z = 350.f + rng.Range(-40.f, 40.f);
        m.ramps.push_back({{x, 0, z}, rng.Range(-20.f, 20.f), 8.f, rng.Range(10.f, 16.f), rng.Range(2.f, 4.5f)});
    }
    // Two ramps on the skid pad and one on the car park: jumps on road surfaces.
    m.ramps.push_back({{-450.f, y, -380.f}, 0.f, 10.f, 14.f, 3.f});
    m.ramps.push_back({{-520.f, y, -450.f}, 90.f, 10.f, 14.f, 2.5f});
    m.ramps.push_back({{450.f, y, -480.f}, 0.f, 8.f, 12.f, 2.f});
}

void Edges(MapData& m) {
    // A berm rising to the edge all round, and on its top a barrier that bounces a car back.
    const float e = MapGenerator::kGroundHalfSize, w = MapGenerator::kBermWidth, h = MapGenerator::kBermHeight;
    SquareBanks(m, {0.f, h, 0.f}, e, -w, MapGenerator::kAreaLift, 1.f, MapSurface::OffRoad);
    m.edgeCushion = w;
    const Color c(0.62f, 0.6f, 0.56f, 1);
    const float t = MapGenerator::kBarrierThickness, len = 2 * (e + t);
    const float tall = h + MapGenerator::kBarrierHeight;
    m.barriers.push_back({{0, 0, e + t / 2}, {len, tall, t}, 0.f, c});
    m.barriers.push_back({{0, 0, -e - t / 2}, {len, tall, t}, 0.f, c});
    m.barriers.push_back({{e + t / 2, 0, 0}, {t, tall, len}, 0.f, c});
    m.barriers.push_back({{-e - t / 2, 0, 0}, {t, tall, len}, 0.f, c});
}

void TownSpawns(MapData& m) {
    // Intersections of the town, heading along the streets.
    m.spawns.push_back({{0.f, 0.1f, -kTownHalf + kPitch / 2.f}, 0.f});
    m.spawns.push_back({{-kPitch, 0.1f, kPitch / 2.f}, 0.f});
    m.spawns.push_back({{kPitch, 0.1f, kPitch * 1.5f}, 180.f});
    m.spawns.push_back({{0.f + kPitch / 2.f, 0.1f, -kPitch}, 270.f});
    // And one on the ring's south straight, heading east.
    m.spawns.push_back({{-300.f, 0.1f, -MapGenerator::kRingHalfSize}, 90.f});
}
}  // namespace

MapData MapGenerator::Generate(uint64_t seed) {
    MapData m;
    m.seed = seed;
    m.groundHalfSize = kGroundHalfSize;
    Random rng(seed);
    TownSpawns(m);
    Town(m, rng);
    Ring(m);
    Hill(m);
    DriftGrounds(m, rng);
    Edges(m);
    LaneNetwork::Build(m);
    return m;
}

}  // namespace smk
