// The open map: generated the same from the same seed, stored as the tool writes it, and built
// into a place a car can drive: roads under every spawn point, a long fast straight, ramps, a hill.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/map/MapBuilder.h"
#include "content/map/MapGenerator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Resources.h"

namespace smk {
namespace {

// A file that cannot be opened gives an empty string instead of an error, so a wrong assets path
// shows up as a failed parse in the test that calls this.
std::string ShippedMapText() {
    std::ifstream in(std::string(SMK_SOURCE_DIR) + "/assets/Maps/open_map.json");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped file is parsed and written out again before the comparison, so its whitespace does
// not matter but its values do. The seed comes from the file itself: any change to the generator's
// output, or a value edited by hand, fails here until the file is written again.
TEST(OpenMap, SameSeedSameMapAndTheShippedFileIsWhatTheToolWrites) {
    EXPECT_EQ(MapGenerator::Generate(7).ToJson(), MapGenerator::Generate(7).ToJson());
    EXPECT_NE(MapGenerator::Generate(7).ToJson(), MapGenerator::Generate(8).ToJson());
    MapData shipped;
    std::string error;
    ASSERT_TRUE(MapData::FromJson(ShippedMapText(), shipped, error)) << error;
    EXPECT_EQ(shipped.ToJson(), MapGenerator::Generate(shipped.seed).ToJson())
        << "assets/Maps/open_map.json is stale: run smokeline-mapgen";
}

// The thresholds are checked for this one seed only; another seed may give a different map.
TEST(OpenMap, HasWhatADriveNeeds) {
    MapData m = MapGenerator::Generate(20261223);
    EXPECT_GE(m.spawns.size(), 4u);
    EXPECT_GE(m.ramps.size(), 3u);
    float longest = 0;
    bool concrete = false, hill = false;
    for (auto& r : m.roads) longest = std::max(longest, Vector3::Distance(r.from, r.to));
    for (auto& a : m.areas) {
        concrete |= a.surface == MapSurface::Concrete;
        // A hill counts as present once any area has its centre more than 5 m up.
        hill |= a.center.y > 5.f;
    }
    EXPECT_GE(longest, 800.f) << "a straight long enough to pass 200 km/h";
    EXPECT_TRUE(concrete);
    EXPECT_TRUE(hill);
    EXPECT_GT(m.blocks.size(), 30u);
    EXPECT_LT(m.outOfMapHeight, 0.f);
}

// The same error string serves all three calls, so each check of its text must come straight after
// the call it belongs to.
TEST(OpenMap, BadFilesAreRefusedWithAReason) {
    MapData m;
    std::string error;
    EXPECT_FALSE(MapData::FromJson("nope", m, error));
    EXPECT_FALSE(MapData::FromJson(R"({"format": 99})", m, error));
    EXPECT_NE(error.find("99"), std::string::npos);
    // Starts from a valid generated map and empties only the spawn list, so nothing else in the
    // file can be the cause of the refusal.
    auto noSpawns = nlohmann::json::parse(MapGenerator::Generate(1).ToJson());
    noSpawns["spawns"] = nlohmann::json::array();
    EXPECT_FALSE(MapData::FromJson(noSpawns.dump(), m, error));
    EXPECT_NE(error.find("spawn"), std::string::npos);
}

class BuiltMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
        std::string error;
        ASSERT_TRUE(MapBuilder::Load(engine, "open_map", data, error)) << error;
        built = MapBuilder::Build(engine, data);
        engine.Step(2, 0.02);
    }
    // The ray starts 2 m above the point and is 10 m long, so it sees from 2 m above to 8 m below.
    // "nothing" stands both for no hit and for a hit on a collider without a material.
    std::string SurfaceUnder(const Vector3& p) {
        auto hit = PhysicsWorld::Of(engine).Raycast(p + Vector3{0, 2, 0}, Vector3::down, 10.f);
        if (!hit || !hit->collider || !hit->collider->sharedMaterial()) return "nothing";
        return hit->collider->sharedMaterial()->name();
    }
    // Declared first and therefore destroyed last: the built map points at objects that live in
    // this engine.
    Engine engine{EngineOptions{1, false}};
    MapData data;
    BuiltMap built;
};

// The sphere's centre is 1.5 m up and its radius 1.2 m, which leaves 0.3 m of air under it. Flat
// ground is not touched, so whatever it overlaps is an obstacle.
TEST_F(BuiltMapTest, EverySpawnPointStandsOnRoadInTheOpen) {
    ASSERT_EQ(built.spawnPoints.size(), data.spawns.size());
    for (GameObject* sp : built.spawnPoints) {
        Vector3 p = sp->transform().position();
        std::string s = SurfaceUnder(p);
        EXPECT_TRUE(s == "Asphalt" || s == "Concrete") << sp->name() << " stands on " << s;
        // Nothing but the ground within a car's length around it.
        for (Collider* c : PhysicsWorld::Of(engine).OverlapSphere(p + Vector3{0, 1.5f, 0}, 1.2f))
            ADD_FAILURE() << sp->name() << " overlaps " << c->gameObject().name();
    }
}

TEST_F(BuiltMapTest, OpenGroundIsOffRoadAndTheHillTopIsRoad) {
    EXPECT_EQ(SurfaceUnder({-600, 0, 600}), "Dirt");
    // The height has to be passed in, because the ray begins just 2 m above the given point and
    // would otherwise not start over the top of the hill.
    EXPECT_EQ(SurfaceUnder({450, MapGenerator::kHillTop, 450}), "Asphalt");
    EXPECT_EQ(SurfaceUnder({0, 0, -MapGenerator::kRingHalfSize}), "Asphalt");
    EXPECT_EQ(SurfaceUnder({450, 0, -450}), "Concrete");
    EXPECT_GT(built.triangleCount, 1000);
}

}  // namespace
}  // namespace smk

namespace smk {
namespace {

// The height of the drivable ground (roads, areas, banks, ramps, the hill) under a point.
std::optional<float> GroundHeight(PhysicsWorld& world, float x, float z) {
    // Covers heights from 100 m down to -100 m and takes the first listed hit whose material is
    // ground. That is the topmost ground as long as RaycastAll lists its hits from the top down.
    for (const RaycastHit& h : world.RaycastAll({x, 100.f, z}, Vector3::down, 200.f)) {
        const PhysicsMaterial* m = h.collider ? h.collider->sharedMaterial().get() : nullptr;
        if (!m) continue;  // buildings and walls
        const std::string& n = m->name();
        if (n == "Asphalt" || n == "Dirt" || n == "Concrete") return h.point.y;
    }
    return std::nullopt;
}

bool OnARamp(const MapData& m, const Vector3& p, float margin) {
    for (const MapRamp& r : m.ramps) {
        // Undoing the ramp's yaw puts the point in the ramp's own frame, with x across it from the
        // middle line and z along it from its start. For a width of 6, a length of 10 and a margin
        // of 4, x may be -7 to 7 and z -4 to 14. Height is ignored.
        const Vector3 local = Quaternion::Inverse(Quaternion::Euler(0, r.yawDegrees, 0)) * (p - r.position);
        if (std::fabs(local.x) <= r.width / 2.f + margin && local.z >= -margin && local.z <= r.length + margin) return true;
    }
    return false;
}

// Every place on the map where the ground falls away more steeply than a car can drive down,
// on a grid of `cell` metres.
std::vector<Vector3> Drops(PhysicsWorld& world, float half, float cell) {
    constexpr float kSteepest = 0.45f;  // rise over run: about 24°
    std::vector<Vector3> drops;
    // There is one sample more than there are cells: a half of 100 with a cell of 4 gives n = 50
    // and 51 samples, from -100 to 100.
    const int n = static_cast<int>(2.f * half / cell);
    std::vector<std::optional<float>> row(static_cast<size_t>(n + 1)), last;
    for (int i = 0; i <= n; ++i) {
        const float x = -half + i * cell;
        for (int j = 0; j <= n; ++j) row[static_cast<size_t>(j)] = GroundHeight(world, x, -half + j * cell);
        for (int j = 0; j <= n; ++j) {
            const auto& h = row[static_cast<size_t>(j)];
            // A sample without ground is neither a drop itself nor compared with its neighbours.
            if (!h) continue;
            // Choosing between an element and nullopt makes a temporary optional. The const
            // reference keeps it alive, so its address can be taken in the loop below.
            const auto& left = j > 0 ? row[static_cast<size_t>(j - 1)] : std::nullopt;
            const auto& back = last.empty() ? std::nullopt : last[static_cast<size_t>(j)];
            // Looking left and back is enough, since each pair of neighbours is met once, from its
            // later sample. With 4 m cells a difference above 1.8 m is a drop. The point kept is
            // the later sample, which may be the upper or the lower one.
            for (const auto* other : {&left, &back})
                if (*other && std::fabs(**other - *h) > kSteepest * cell) drops.push_back({x, *h, -half + j * cell});
        }
        last = row;
    }
    return drops;
}

TEST_F(BuiltMapTest, NoCliffAnywhereButTheRampsAndNoSpawnNearADrop) {
    // The grid stops 1 m inside the edge of the ground, so the edge itself is not sampled.
    const std::vector<Vector3> drops = Drops(PhysicsWorld::Of(engine), data.groundHalfSize - 1.f, 4.f);
    int cliffs = 0;
    for (const Vector3& d : drops) {
        // The margin equals the grid's cell, because a drop at a ramp's side can be recorded one
        // sample away from the ramp.
        if (OnARamp(data, d, 4.f)) continue;
        // All cliffs are counted, but only the first five are reported in detail.
        if (++cliffs <= 5) ADD_FAILURE() << "a drop at " << d.x << ", " << d.z << " (" << d.y << " m)";
    }
    EXPECT_EQ(cliffs, 0);
    for (const MapSpawn& s : data.spawns)
        for (const Vector3& d : drops) {
            // Spawns are measured against all drops, those at the ramps included, and in the
            // ground plane only.
            const float away = Vector2::Distance({s.position.x, s.position.z}, {d.x, d.z});
            ASSERT_GE(away, MapGenerator::kSpawnClearance) << "spawn at " << s.position.x << ", " << s.position.z;
        }
}

TEST_F(BuiltMapTest, TheHillFallsAwayGentlyOnEverySide) {
    // From the middle of the top outward in every direction, down to the open ground.
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    for (int a = 0; a < 360; a += 15) {
        const Vector2 dir{std::cos(a * Mathf::Deg2Rad), std::sin(a * Mathf::Deg2Rad)};
        float last = MapGenerator::kHillTop;
        for (float r = 0.f; r < 300.f; r += 2.f) {
            auto h = GroundHeight(world, 450.f + dir.x * r, 450.f + dir.y * r);
            ASSERT_TRUE(h);
            // At most 0.9 m of fall is allowed per 2 m step. Rising ground passes, as the
            // difference is then negative.
            EXPECT_LE(last - *h, 0.45f * 2.f) << "at " << a << "°, " << r << " m out";
            last = *h;
        }
        // The last sample, 298 m out, must have reached the open ground.
        EXPECT_LT(last, 0.1f);
    }
}

TEST(OpenMap, AFileWithoutTheLaterFieldsStillReads) {
    auto j = nlohmann::json::parse(MapGenerator::Generate(3).ToJson());
    j.erase("banks");
    j.erase("barriers");
    j.erase("edgeCushion");
    MapData m;
    std::string error;
    ASSERT_TRUE(MapData::FromJson(j.dump(), m, error)) << error;
    EXPECT_TRUE(m.banks.empty());
    EXPECT_TRUE(m.barriers.empty());
    EXPECT_EQ(m.edgeCushion, 0.f);
    EXPECT_FALSE(m.spawns.empty());
    // And a bank that is not one is refused with a reason.
    auto bad = nlohmann::json::parse(MapGenerator::Generate(3).ToJson());
    // A single point cannot form the foot line of a bank.
    bad["banks"][0]["foot"] = nlohmann::json::array({nlohmann::json::array({0, 0, 0})});
    EXPECT_FALSE(MapData::FromJson(bad.dump(), m, error));
    EXPECT_NE(error.find("bank"), std::string::npos);
}

TEST(OpenMap, TheEdgeHasABermABarrierAndACushionAllRound) {
    const MapData m = MapGenerator::Generate(20261223);
    EXPECT_EQ(m.barriers.size(), 4u);
    EXPECT_GT(m.edgeCushion, 0.f);
    int berms = 0;
    // Only banks with a curve above zero count as berms; other banks may be in the list.
    for (const MapBank& b : m.banks) berms += b.curve > 0.f ? 1 : 0;
    EXPECT_EQ(berms, 4);
    for (const MapBlock& b : m.barriers) EXPECT_GT(b.size.y, MapGenerator::kBermHeight + 2.f);
}

}  // namespace
}  // namespace smk
