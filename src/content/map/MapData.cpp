/*
 * Converts a map to JSON text and back, checking values that later code relies on. Small writers
 * and readers work in pairs, and each pair must agree on key names and element order. Readers
 * report bad values by throwing, and FromJson catches that in one place and turns it into its
 * error text. It fills a local map first, so the caller's map changes only once the whole file has
 * been accepted.
 */
#include "content/map/MapData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace smk {

using nlohmann::json;

// MapBuilder keys its shared materials by these strings and names the surface objects with them,
// so each surface needs a distinct one. OffRoad is named Dirt, which is also the result for a
// value outside the enum.
const char* SurfaceMaterialName(MapSurface s) {
    switch (s) {
        case MapSurface::Asphalt: return "Asphalt";
        case MapSurface::OffRoad: return "Dirt";
        case MapSurface::Concrete: return "Concrete";
    }
    return "Dirt";
}

namespace {
json V3(const Vector3& v) { return json::array({v.x, v.y, v.z}); }
json V2(const Vector2& v) { return json::array({v.x, v.y}); }
json C(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

Vector3 ReadV3(const json& j) {
    // The exact length check keeps j[2] from being read out of a shorter array; an entry that is a
    // string makes get throw as well.
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
Vector2 ReadV2(const json& j) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}
Color ReadC(const json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("expected [r, g, b, a]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}
MapSurface ReadSurface(const json& j) {
    int v = j.get<int>();
    // Checked before the cast because MapBuilder uses the value as an index into arrays of three,
    // so 3 is refused here.
    if (v < 0 || v > 2) throw std::runtime_error("surface must be 0, 1 or 2");
    return static_cast<MapSurface>(v);
}
json Blocks(const std::vector<MapBlock>& blocks) {
    // Starting as an array writes an empty list as [] and not as null.
    json out = json::array();
    for (auto& b : blocks)
        out.push_back({{"center", V3(b.center)}, {"size", V3(b.size)}, {"yaw", b.yawDegrees}, {"color", C(b.color)}});
    return out;
}
std::vector<MapBlock> ReadBlocks(const json& j) {
    std::vector<MapBlock> out;
    // at() throws on a missing key, so a block without a colour fails the whole load and gets no
    // default.
    for (auto& b : j) out.push_back({ReadV3(b.at("center")), ReadV3(b.at("size")), b.at("yaw").get<float>(), ReadC(b.at("color"))});
    return out;
}
json Banks(const std::vector<MapBank>& banks) {
    json out = json::array();
    for (auto& b : banks)
        out.push_back({{"foot", json::array({V3(b.footFrom), V3(b.footTo)})},
                       {"top", json::array({V3(b.topFrom), V3(b.topTo)})},
                       {"curve", b.curve},
                       {"surface", static_cast<int>(b.surface)}});
    return out;
}
std::vector<MapBank> ReadBanks(const json& j) {
    std::vector<MapBank> out;
    for (auto& b : j) {
        const json& foot = b.at("foot");
        const json& top = b.at("top");
        if (!foot.is_array() || foot.size() != 2 || !top.is_array() || top.size() != 2)
            throw std::runtime_error("a bank needs two foot points and two top points");
        MapBank bank{ReadV3(foot[0]), ReadV3(foot[1]), ReadV3(top[0]), ReadV3(top[1]), b.at("curve").get<float>(),
                     ReadSurface(b.at("surface"))};
        // Both bounds are allowed: 0 and 1 pass, 1.2 is refused.
        if (bank.curve < 0.f || bank.curve > 1.f) throw std::runtime_error("a bank's curve must be 0..1");
        out.push_back(bank);
    }
    return out;
}
json Lanes(const std::vector<MapLane>& lanes) {
    json out = json::array();
    for (auto& l : lanes) {
        json points = json::array();
        for (auto& p : l.points) points.push_back(V3(p));
        // The numbers in next are positions in this same array, so lanes must be written in the
        // order they are stored.
        out.push_back({{"points", points}, {"next", l.next}});
    }
    return out;
}
// Every lane needs a point and every link a lane that exists: the network is read as it is driven.
std::vector<MapLane> ReadLanes(const json& j) {
    std::vector<MapLane> out;
    for (auto& l : j) {
        MapLane lane;
        for (auto& p : l.at("points")) lane.points.push_back(ReadV3(p));
        lane.next = l.at("next").get<std::vector<int>>();
        if (lane.points.empty()) throw std::runtime_error("a lane needs at least one point");
        out.push_back(std::move(lane));
    }
    // A second pass, because a lane may link to one later in the file. With 3 lanes a link to 2
    // passes and a link to 3 throws.
    for (auto& l : out)
        for (int n : l.next)
            if (n < 0 || n >= static_cast<int>(out.size())) throw std::runtime_error("a lane links to a lane that is not there");
    return out;
}
json Junctions(const std::vector<MapJunction>& junctions) {
    json out = json::array();
    for (auto& x : junctions)
        out.push_back({{"position", V3(x.position)}, {"radius", x.radius}, {"type", static_cast<int>(x.type)}});
    return out;
}
std::vector<MapJunction> ReadJunctions(const json& j) {
    std::vector<MapJunction> out;
    for (auto& x : j) {
        const int type = x.at("type").get<int>();
        // The number is cast to MapJunctionType below, so it is held to 0 and 1 first.
        if (type < 0 || type > 1) throw std::runtime_error("a junction's type must be 0 or 1");
        out.push_back({ReadV3(x.at("position")), x.at("radius").get<float>(), static_cast<MapJunctionType>(type)});
    }
    return out;
}
}  // namespace

std::string MapData::ToJson() const {
    json j;
    j["format"] = kFormatVersion;
    j["seed"] = seed;
    j["groundHalfSize"] = groundHalfSize;
    j["outOfMapHeight"] = outOfMapHeight;
    j["edgeCushion"] = edgeCushion;
    j["roads"] = json::array();
    for (auto& r : roads)
        j["roads"].push_back({{"from", V3(r.from)}, {"to", V3(r.to)}, {"width", r.width}, {"surface", static_cast<int>(r.surface)}});
    j["areas"] = json::array();
    for (auto& a : areas)
        j["areas"].push_back({{"center", V3(a.center)}, {"size", V2(a.size)}, {"yaw", a.yawDegrees},
                              {"surface", static_cast<int>(a.surface)}});
    j["blocks"] = Blocks(blocks);
    j["walls"] = Blocks(walls);
    j["barriers"] = Blocks(barriers);
    j["banks"] = Banks(banks);
    j["ramps"] = json::array();
    for (auto& r : ramps)
        j["ramps"].push_back({{"position", V3(r.position)}, {"yaw", r.yawDegrees}, {"width", r.width},
                              {"length", r.length}, {"height", r.height}});
    j["spawns"] = json::array();
    for (auto& s : spawns) j["spawns"].push_back({{"position", V3(s.position)}, {"yaw", s.yawDegrees}});
    j["lanes"] = Lanes(lanes);
    j["junctions"] = Junctions(junctions);
    // Keys come out in alphabetical order, as the library's default object sorts them, so equal
    // maps give equal text. A NaN or infinite float would be written as null, which FromJson
    // refuses.
    return j.dump(1);
}

bool MapData::FromJson(const std::string& text, MapData& out, std::string& error) {
    // With exceptions off, broken text gives a discarded value. An array or a bare number does
    // parse, but is refused by the same test.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        // Checked first, so a file in another format gets a clear message and not a complaint
        // about some missing key.
        if (j.at("format").get<int>() != kFormatVersion) {
            error = "map format " + std::to_string(j.at("format").get<int>()) + " is not " +
                    std::to_string(kFormatVersion);
            return false;
        }
        MapData m;
        m.seed = j.at("seed").get<uint64_t>();
        m.groundHalfSize = j.at("groundHalfSize").get<float>();
        m.outOfMapHeight = j.at("outOfMapHeight").get<float>();
        for (auto& r : j.at("roads"))
            m.roads.push_back({ReadV3(r.at("from")), ReadV3(r.at("to")), r.at("width").get<float>(), ReadSurface(r.at("surface"))});
        for (auto& a : j.at("areas"))
            m.areas.push_back({ReadV3(a.at("center")), ReadV2(a.at("size")), a.at("yaw").get<float>(), ReadSurface(a.at("surface"))});
        m.blocks = ReadBlocks(j.at("blocks"));
        m.walls = ReadBlocks(j.at("walls"));
        // Later additions: older files have none.
        if (j.contains("edgeCushion")) m.edgeCushion = std::max(0.f, j.at("edgeCushion").get<float>());
        // A missing optional key leaves the member at its default, but a key that is present must
        // be valid or the load fails.
        if (j.contains("barriers")) m.barriers = ReadBlocks(j.at("barriers"));
        if (j.contains("banks")) m.banks = ReadBanks(j.at("banks"));
        for (auto& r : j.at("ramps"))
            m.ramps.push_back({ReadV3(r.at("position")), r.at("yaw").get<float>(), r.at("width").get<float>(),
                               r.at("length").get<float>(), r.at("height").get<float>()});
        for (auto& s : j.at("spawns")) m.spawns.push_back({ReadV3(s.at("position")), s.at("yaw").get<float>()});
        if (j.contains("lanes")) m.lanes = ReadLanes(j.at("lanes"));
        if (j.contains("junctions")) m.junctions = ReadJunctions(j.at("junctions"));
        // An empty list reads without error, so it needs its own test; returning here leaves `out`
        // as it was.
        if (m.spawns.empty()) {
            error = "the map has no spawn points";
            return false;
        }
        out = std::move(m);
        return true;
    } catch (const std::exception& e) {
        // The library's errors, such as a missing key, and the readers' own throws both arrive
        // here.
        error = e.what();
        return false;
    }
}

}  // namespace smk
