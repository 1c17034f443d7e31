// The open map: generated the same from the same seed, stored as the tool writes it, and built
// into a place a car can drive: roads under every spawn point, a long fast straight, ramps, a hill.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/map/MapBuilder.h"
#include "content/map/MapGenerator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"

namespace smk {
namespace {

std::string ShippedMapText() {
    std::ifstream in(std::string(SMK_SOURCE_DIR) + "/assets/Maps/open_map.json");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(OpenMap, SameSeedSameMapAndTheShippedFileIsWhatTheToolWrites) {
    EXPECT_EQ(MapGenerator::Generate(7).ToJson(), MapGenerator::Generate(7).ToJson());
    EXPECT_NE(MapGenerator::Generate(7).ToJson(), MapGenerator::Generate(8).ToJson());
    MapData shipped;
    std::string error;
    ASSERT_TRUE(MapData::FromJson(ShippedMapText(), shipped, error)) << error;
    EXPECT_EQ(shipped.ToJson(), MapGenerator::Generate(shipped.seed).ToJson())
        << "assets/Maps/open_map.json is stale: run smokeline-mapgen";
}

TEST(OpenMap, HasWhatADriveNeeds) {
    MapData m = MapGenerator::Generate(20261223);
    EXPECT_GE(m.spawns.size(), 4u);
    EXPECT_GE(m.ramps.size(), 3u);
    float longest = 0;
    bool concrete = false, hill = false;
    for (auto& r : m.roads) longest = std::max(longest, Vector3::Distance(r.from, r.to));
    for (auto& a : m.areas) {
        concrete |= a.surface == MapSurface::Concrete;
        hill |= a.center.y > 5.f;
    }
    EXPECT_GE(longest, 800.f) << "a straight long enough to pass 200 km/h";
    EXPECT_TRUE(concrete);
    EXPECT_TRUE(hill);
    EXPECT_GT(m.blocks.size(), 30u);
    EXPECT_LT(m.outOfMapHeight, 0.f);
}

TEST(OpenMap, BadFilesAreRefusedWithAReason) {
    MapData m;
    std::string error;
    EXPECT_FALSE(MapData::FromJson("nope", m, error));
    EXPECT_FALSE(MapData::FromJson(R"({"format": 99})", m, error));
    EXPECT_NE(error.find("99"), std::string::npos);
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
    std::string SurfaceUnder(const Vector3& p) {
        auto hit = PhysicsWorld::Of(engine).Raycast(p + Vector3{0, 2, 0}, Vector3::down, 10.f);
        if (!hit || !hit->collider || !hit->collider->sharedMaterial()) return "nothing";
        return hit->collider->sharedMaterial()->name();
    }
    Engine engine{EngineOptions{1, false}};
    MapData data;
    BuiltMap built;
};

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
    EXPECT_EQ(SurfaceUnder({450, MapGenerator::kHillTop, 450}), "Asphalt");
    EXPECT_EQ(SurfaceUnder({0, 0, -MapGenerator::kRingHalfSize}), "Asphalt");
    EXPECT_EQ(SurfaceUnder({450, 0, -450}), "Concrete");
    EXPECT_GT(built.triangleCount, 1000);
}

}  // namespace
}  // namespace smk
