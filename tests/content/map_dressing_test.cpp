// The open map's dressing: roads are cut at their junctions so markings never cross one, the whole
// dressing of the shipped map is batched into a few dozen draws, buildings are drawn by it (with
// windows and roofs) while keeping their colliders, and batching keeps every piece.
#include <gtest/gtest.h>

#include <set>

#include "content/map/MapBuilder.h"
#include "content/map/MapDressing.h"
#include "content/map/RoadDressing.h"
#include "content/map/StaticBatch.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/resources/Resources.h"

namespace smk {
namespace {

RoadSegment Road(Vector3 from, Vector3 to, float width) {
    RoadSegment r;
    r.from = from;
    r.to = to;
    r.width = width;
    return r;
}

TEST(RoadDressing, ARoadIsCutWhereAnotherCrossesItAndOnlyThere) {
    struct Case {
        const char* what;
        std::vector<RoadSegment> roads;
        std::vector<RoadPiece> pieces;  // of road 0
    };
    const std::vector<Case> cases = {
        {"alone", {Road({-50, 0, 0}, {50, 0, 0}, 10)}, {{0, 100}}},
        {"a crossing at its middle", {Road({-50, 0, 0}, {50, 0, 0}, 10), Road({0, 0, -50}, {0, 0, 50}, 14)},
         {{0, 43}, {57, 100}}},
        {"two crossings", {Road({0, 0, 0}, {100, 0, 0}, 10), Road({20, 0, -9}, {20, 0, 9}, 10),
                           Road({70, 0, -9}, {70, 0, 9}, 12)},
         {{0, 15}, {25, 64}, {76, 100}}},
        {"a bend that only continues it", {Road({0, 0, 0}, {100, 0, 0}, 20), Road({100, 0, 0}, {120, 0, 4}, 20)},
         {{0, 100}}},
        {"a road that stops short", {Road({-50, 0, 0}, {50, 0, 0}, 10), Road({0, 0, 10}, {0, 0, 50}, 14)}, {{0, 100}}},
    };
    for (const Case& c : cases) {
        const std::vector<RoadPiece> got = RoadDressing::Pieces(c.roads, 0);
        ASSERT_EQ(got.size(), c.pieces.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].from, c.pieces[i].from, 1e-3f) << c.what;
            EXPECT_NEAR(got[i].to, c.pieces[i].to, 1e-3f) << c.what;
        }
    }
}

TEST(StaticBatch, CopiesOfAModelMergeIntoOneMeshPerMaterialAndCell) {
    Engine engine{EngineOptions{1, false}};
    Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
    auto cone = Resources::Of(engine).LoadModel("Models/World/Cone");
    ASSERT_NE(cone, nullptr);
    const int materials = 1;  // the cone's orange and white are both plain colours: one batch
    StaticBatch batch(100.f);
    for (int i = 0; i < 3; ++i) batch.AddModel(engine, cone, {{i * 2.f, 0, 0}, Quaternion::identity, Vector3::one});
    batch.AddModel(engine, cone, {{250.f, 0, 0}, Quaternion::identity, Vector3::one});  // another cell
    EXPECT_EQ(batch.triangleCount(), 4 * cone->triangleCount());
    GameObject* root = engine.CreateObject("Root");
    EXPECT_EQ(batch.Build(engine, root, "Cones"), 2 * materials);
    int triangles = 0;
    float furthest = 0.f;
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>()) {
        triangles += f->sharedMesh()->triangleCount();
        furthest = std::max(furthest, f->sharedMesh()->bounds().max().x);
        // The cone's orange and white live in the vertex colours of the one plain batch.
        EXPECT_EQ(f->sharedMesh()->colors().size(), f->sharedMesh()->vertices().size());
    }
    EXPECT_EQ(triangles, 4 * cone->triangleCount());
    EXPECT_GT(furthest, 249.f);
}

class DressedMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
        std::string error;
        ASSERT_TRUE(MapBuilder::Load(engine, "open_map", data, error)) << error;
        built = MapBuilder::Build(engine, data);
    }
    Engine engine{EngineOptions{1, false}};
    MapData data;
    BuiltMap built;
};

TEST_F(DressedMapTest, TheWholeMapDrawsInAFewHundredBatches) {
    const auto renderers = built.root->GetComponentsInChildren<MeshRenderer>(true);
    EXPECT_GT(built.dressingDraws, 10);
    // Thousands of pieces (road pieces, walls, trees, lamp posts) in a couple of hundred meshes.
    EXPECT_LE(static_cast<int>(renderers.size()), 240) << "the map must stay batched";
    std::set<std::string> looks;
    for (MeshRenderer* r : renderers)
        for (const auto& m : r->sharedMaterials())
            if (m) looks.insert(m->name());
    for (const char* wanted : {"Road", "Kerb", "Pavement", "Grass", "Roof", "Facade0", "Facade1", "Facade2",
                               StaticBatch::kPlainName, "LampGlow", "Chevrons"})
        EXPECT_TRUE(looks.count(wanted)) << wanted;
    // Textured looks have their textures.
    for (MeshRenderer* r : renderers)
        for (const auto& m : r->sharedMaterials())
            if (m && (m->name() == "Road" || m->name() == "Grass")) {
                EXPECT_NE(m->GetTexture("_MainTex"), nullptr);
            }
}

TEST_F(DressedMapTest, BuildingsKeepTheirCollidersAndAreDrawnByTheDressing) {
    GameObject* town = built.root->Find("Buildings");
    ASSERT_NE(town, nullptr);
    for (BoxCollider* c : town->GetComponentsInChildren<BoxCollider>()) {
        EXPECT_EQ(c->gameObject().GetComponent<MeshRenderer>(), nullptr) << c->gameObject().name();
    }
    EXPECT_EQ(town->GetComponentsInChildren<BoxCollider>().size(), data.blocks.size());
    // Every block's walls are in the dressing: each facade batch covers its blocks' footprints.
    int facadeTriangles = 0;
    for (MeshRenderer* r : built.root->GetComponentsInChildren<MeshRenderer>(true))
        if (r->sharedMaterial() && r->sharedMaterial()->name().rfind("Facade", 0) == 0)
            facadeTriangles += r->gameObject().GetComponent<MeshFilter>()->sharedMesh()->triangleCount();
    EXPECT_EQ(facadeTriangles, 8 * static_cast<int>(data.blocks.size()));  // four walls of two triangles
}

TEST_F(DressedMapTest, LowWallsAreDrawnAsGuardRailsAndKeepTheirColliders) {
    GameObject* walls = built.root->Find("Walls");
    ASSERT_NE(walls, nullptr);
    int low = 0;
    for (size_t i = 0; i < data.walls.size(); ++i) {
        GameObject* w = walls->Find("Wall_" + std::to_string(i));
        ASSERT_NE(w, nullptr);
        EXPECT_NE(w->GetComponent<BoxCollider>(), nullptr);
        const bool rail = data.walls[i].size.y <= MapDressing::kRailMaxHeight;
        EXPECT_EQ(w->GetComponent<MeshRenderer>() == nullptr, rail) << w->name();
        low += rail ? 1 : 0;
    }
    EXPECT_GT(low, 0) << "the shipped map has low walls round its car park";
}

}  // namespace
}  // namespace smk
