/*
 * Turns each asphalt road into textured quads for a StaticBatch. Dress asks Pieces for the
 * stretches left between junctions, lays a lane strip on each and has Edges add what lies beside
 * it, then lays a patch wherever the road crosses a later one in the list. FrameOf and Crossing
 * supply the geometry. Positions along a road are metres from its start, measured along its slope.
 */
#include "content/map/RoadDressing.h"

#include <algorithm>
#include <cmath>

#include "content/map/StaticBatch.h"

namespace smk::RoadDressing {

namespace {

constexpr float kLaneTile = 12.f;     // m of road per repeat of the lane texture (one dash)
constexpr float kKerbTile = 4.f;      // m per repeat of the kerb stripes
constexpr float kPavementTile = 8.f;  // m per repeat of the pavement slabs
constexpr float kJunctionLift = 0.004f;
constexpr float kPavementLift = 0.05f;
constexpr float kKerbLift = 0.045f;
constexpr float kRaceKerbWidth = 1.2f;
constexpr float kRaceKerbLift = 0.006f;
constexpr float kMinCrossingSine = 0.5f;  // roads meeting flatter than 30 degrees only continue each other
constexpr float kMinPiece = 0.5f;

struct Frame {
    Vector3 from, dir, side;  // dir along the road (with its slope), side flat to the right
    float length = 0.f;       // along the slope
};

// A road of no length points forward and a vertical one takes the world's right as its side, so
// neither divides by zero. A road running along +z gets +x as its side.
Frame FrameOf(const RoadSegment& r) {
    Frame f;
    const Vector3 d = r.to - r.from;
    f.from = r.from;
    f.length = d.Magnitude();
    f.dir = f.length > 0 ? d * (1.f / f.length) : Vector3::forward;
    const Vector3 flat{f.dir.x, 0, f.dir.z};
    const float fl = flat.Magnitude();
    f.side = fl > 0 ? Vector3(flat.z / fl, 0, -flat.x / fl) : Vector3::right;
    return f;
}

// Where the centre lines of two roads cross, as the distance along `a` and the half length of the
// stretch of `a` that `b` covers; false when they do not cross.
bool Crossing(const RoadSegment& a, const RoadSegment& b, float& at, float& half) {
    const Vector2 p{a.from.x, a.from.z}, r{a.to.x - a.from.x, a.to.z - a.from.z};
    const Vector2 q{b.from.x, b.from.z}, s{b.to.x - b.from.x, b.to.z - b.from.z};
    const float rxs = r.x * s.y - r.y * s.x;
    const float lr = std::hypot(r.x, r.y), ls = std::hypot(s.x, s.y);
    // The cross product over both lengths is the sine of the angle between the roads. Refusing
    // small sines also keeps rxs off zero for the divisions below.
    if (lr <= 0 || ls <= 0 || std::fabs(rxs) / (lr * ls) < kMinCrossingSine) return false;
    const Vector2 qp{q.x - p.x, q.y - p.y};
    const float t = (qp.x * s.y - qp.y * s.x) / rxs;
    const float u = (qp.x * r.y - qp.y * r.x) / rxs;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    const float sine = std::fabs(rxs) / (lr * ls);
    at = t * (a.to - a.from).Magnitude();
    // The flatter the crossing, the longer the stretch covered: a 10 m wide road covers 5 m either
    // side of the crossing at a right angle and 10 m at 30 degrees.
    half = 0.5f * b.width / sine;
    return true;
}

void Strip(StaticBatch& batch, const std::shared_ptr<Material>& m, const Frame& f, float from, float to, float left,
           float right, float lift, float tileAlong, float uFrom = 0.f, float uTo = 1.f) {
    const Vector3 up = Vector3::Cross(f.dir, f.side).Normalized() * -1.f;
    const Vector3 normal = up.y < 0 ? up * -1.f : up;
    const Vector3 a = f.from + f.dir * from + Vector3::up * lift, b = f.from + f.dir * to + Vector3::up * lift;
    const Vector3 corners[4] = {a + f.side * left, a + f.side * right, b + f.side * right, b + f.side * left};
    // v counts from the road's start, not the piece's, so the markings keep step across a
    // junction: a piece starting at 30 m with a 12 m tile begins at v = 2.5.
    const float v0 = from / tileAlong, v1 = to / tileAlong;
    const Vector2 uvs[4] = {{uFrom, v0}, {uTo, v0}, {uTo, v1}, {uFrom, v1}};
    batch.AddQuad(m, corners, uvs, normal);
}

// The patch is the parallelogram both roads share: each half edge runs along one road and is sized
// by the other's width. With a 10 m wide and b 8 m wide at a right angle, ea is 4 m long and eb 5
// m. The sine is a divisor, so the pair must have passed Crossing first.
void Junction(StaticBatch& batch, const RoadLook& look, const RoadSegment& a, const RoadSegment& b, float at) {
    const Frame fa = FrameOf(a), fb = FrameOf(b);
    const float sine = std::fabs(fa.dir.x * fb.dir.z - fa.dir.z * fb.dir.x);
    const Vector3 centre = fa.from + fa.dir * at + Vector3::up * kJunctionLift;
    const Vector3 ea = Vector3{fa.dir.x, 0, fa.dir.z}.Normalized() * (0.5f * b.width / sine);
    const Vector3 eb = Vector3{fb.dir.x, 0, fb.dir.z}.Normalized() * (0.5f * a.width / sine);
    const Vector3 corners[4] = {centre - ea - eb, centre + ea - eb, centre + ea + eb, centre - ea + eb};
    Vector2 uvs[4];
    for (int i = 0; i < 4; ++i) uvs[i] = {corners[i].x / kLaneTile, corners[i].z / kLaneTile};
    batch.AddQuad(look.junction, corners, uvs, Vector3::up);
}

void Edges(StaticBatch& batch, const RoadLook& look, const RoadSegment& r, const Frame& f, const RoadPiece& p) {
    const float half = r.width / 2;
    if (r.width > kTownRoadMaxWidth) {
        Strip(batch, look.raceKerb, f, p.from, p.to, -half, -half + kRaceKerbWidth, kRaceKerbLift, kKerbTile);
        Strip(batch, look.raceKerb, f, p.from, p.to, half - kRaceKerbWidth, half, kRaceKerbLift, kKerbTile);
        return;
    }
    // The pavement stops short of the crossing road's own pavement.
    const float from = p.from > 0 ? p.from + kPavementWidth : p.from, to = p.to < f.length ? p.to - kPavementWidth : p.to;
    // Shortening both ends can leave a small or even negative length. A piece from 0 to 40 m on a
    // 100 m road keeps 0 to 37 m, as only its far end meets a junction.
    if (to - from < kMinPiece) return;
    for (float s : {-1.f, 1.f}) {
        const float inner = s * half, kerb = s * (half + kKerbWidth), outer = s * (half + kKerbWidth + kPavementWidth);
        Strip(batch, look.kerb, f, from, to, std::min(inner, kerb), std::max(inner, kerb), kKerbLift, kPavementTile);
        Strip(batch, look.pavement, f, from, to, std::min(kerb, outer), std::max(kerb, outer), kPavementLift,
              kPavementTile, 0.f, kPavementWidth / kPavementTile);
    }
}

}  // namespace

std::vector<RoadPiece> Pieces(const std::vector<RoadSegment>& roads, size_t index) {
    const RoadSegment& r = roads[index];
    const float length = (r.to - r.from).Magnitude();
    std::vector<RoadPiece> cuts;
    for (size_t j = 0; j < roads.size(); ++j) {
        float at = 0, half = 0;
        if (j != index && Crossing(r, roads[j], at, half)) cuts.push_back({at - half, at + half});
    }
    std::sort(cuts.begin(), cuts.end(), [](const RoadPiece& a, const RoadPiece& b) { return a.from < b.from; });
    std::vector<RoadPiece> pieces;
    float start = 0.f;
    // start is the end of the junctions swept so far, which needs the cuts in order; the max keeps
    // a short cut inside a longer one from pulling it back. Crossings at 0 m and 50 m of a 100 m
    // road, each covering 5 m either side, cut out -5 to 5 and 45 to 55, leaving the pieces 5 to
    // 45 and 55 to 100.
    for (const RoadPiece& c : cuts) {
        if (c.from - start >= kMinPiece) pieces.push_back({start, c.from});
        start = std::max(start, c.to);
    }
    if (length - start >= kMinPiece) pieces.push_back({start, length});
    return pieces;
}

void Dress(StaticBatch& batch, const MapData& map, const RoadLook& look) {
    for (size_t i = 0; i < map.roads.size(); ++i) {
        const RoadSegment& r = map.roads[i];
        if (r.surface != MapSurface::Asphalt) continue;
        const Frame f = FrameOf(r);
        for (const RoadPiece& p : Pieces(map.roads, i)) {
            const bool fast = r.width > kTownRoadMaxWidth;
            Strip(batch, fast ? look.highway : look.lanes, f, p.from, p.to, -r.width / 2, r.width / 2, 0.f, kLaneTile);
            Edges(batch, look, r, f, p);
        }
        // Starting past i gives a crossing pair one patch instead of two in the same place.
        for (size_t j = i + 1; j < map.roads.size(); ++j) {
            float at = 0, half = 0;
            if (Crossing(r, map.roads[j], at, half)) Junction(batch, look, r, map.roads[j], at);
        }
    }
}

}  // namespace smk::RoadDressing
