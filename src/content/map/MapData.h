#pragma once
// The open map as data: surfaces, banks, buildings, walls, barriers, ramps and spawn points. It is generated from a
// seed by `smokeline-mapgen` and stored as assets/Maps/open_map.json; the driving scene builds
// its objects from it.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace smk {

// What a wheel rolls on. The numbers are the vehicle package's ground-material entries.
enum class MapSurface { Asphalt = 0, OffRoad = 1, Concrete = 2 };

const char* SurfaceMaterialName(MapSurface s);

// A straight piece of road between two centre points (their heights may differ).
struct RoadSegment {
    Vector3 from;
    Vector3 to;
    float width = 12.f;
    MapSurface surface = MapSurface::Asphalt;
};

// A flat rectangle: a car park, a plaza, a dirt field. With a top above the ground it is a solid
// block you can drive on (the hill's top).
struct MapArea {
    Vector3 center;  // y is the top
    Vector2 size;
    float yawDegrees = 0.f;
    MapSurface surface = MapSurface::Concrete;
};

struct MapBlock {
    Vector3 center;  // of the base
    Vector3 size;
    float yawDegrees = 0.f;
    Color color = Color(0.7f, 0.7f, 0.7f, 1.f);
};

struct MapRamp {
    Vector3 position;  // the foot of the ramp's centre line
    float yawDegrees = 0.f;
    float width = 6.f;
    float length = 12.f;
    float height = 3.f;
};

// A sloped strip of ground between a foot line and a parallel top line: the hill's sides, the
// berm at the edge of the world. With `curve` 0 it is one plane; with 1 it rises as a parabola,
// level at the foot and steepest at the top, so it slows and turns back what runs up it.
struct MapBank {
    Vector3 footFrom;
    Vector3 footTo;
    Vector3 topFrom;  // above and beside footFrom
    Vector3 topTo;
    float curve = 0.f;
    MapSurface surface = MapSurface::OffRoad;
};

struct MapSpawn {
    Vector3 position;
    float yawDegrees = 0.f;
};

// One one-way lane of the traffic network: its waypoints in driving order (on the road's right
// half) and the lanes a car may turn onto at its end, by index in MapData::lanes.
struct MapLane {
    std::vector<Vector3> points;
    std::vector<int> next;
};

enum class MapJunctionType { Stop = 0, TrafficLight = 1 };

// A junction of the lanes: where roads cross or meet.
struct MapJunction {
    Vector3 position;
    float radius = 10.f;
    MapJunctionType type = MapJunctionType::Stop;
};

struct MapData {
    // Version 1 files without "banks" and "barriers" read as maps without them.
    static constexpr int kFormatVersion = 1;

    uint64_t seed = 0;
    float groundHalfSize = 1000.f;
    float outOfMapHeight = -30.f;
    // Depth (m) of the soft zone inside the world's edge that pushes cars back in; 0: none.
    float edgeCushion = 0.f;
    std::vector<RoadSegment> roads;
    std::vector<MapArea> areas;
    std::vector<MapBlock> blocks;
    std::vector<MapBlock> walls;
    // Walls that turn a car back rather than stop it: bouncy and slick (the world's edge).
    std::vector<MapBlock> barriers;
    std::vector<MapBank> banks;
    std::vector<MapRamp> ramps;
    std::vector<MapSpawn> spawns;
    // The traffic network; files without "lanes" and "junctions" read as maps without traffic.
    std::vector<MapLane> lanes;
    std::vector<MapJunction> junctions;

    std::string ToJson() const;
    // Null with the reason on a malformed file.
    static bool FromJson(const std::string& text, MapData& out, std::string& error);
};

}  // namespace smk
