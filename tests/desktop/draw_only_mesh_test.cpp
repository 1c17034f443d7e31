// The map's merged batches are drawn from the GPU's copy alone: once uploaded, a draw-only mesh
// gives its lists back, keeps its counts and bounds, and is never uploaded again from nothing.
// An ordinary mesh keeps everything; a headless run (no renderer) keeps every mesh whole.
#include "GlTestWindow.h"

#include "content/map/StaticBatch.h"
#include "desktop/GpuMeshCache.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Material.h"
#include "engine/render/StandardShaders.h"

namespace smk {
namespace {

std::shared_ptr<Mesh> Quad(bool drawOnly) {
    auto m = std::make_shared<Mesh>("Quad");
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    m->SetNormals(std::vector<Vector3>(4, Vector3::up));
    m->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    m->SetDrawOnly(drawOnly);
    return m;
}

TEST(DrawOnlyMesh, ReleasingKeepsCountsBoundsAndRevisionOnlyForDrawOnlyMeshes) {
    struct Case {
        bool drawOnly;
        bool released;
        size_t verticesLeft;
    };
    for (const Case c : {Case{true, true, 0}, Case{false, false, 4}}) {
        auto m = Quad(c.drawOnly);
        const Bounds before = m->bounds();
        const uint64_t revision = m->revision();
        EXPECT_EQ(m->ReleaseData(), c.released);
        EXPECT_EQ(m->dataReleased(), c.released);
        EXPECT_EQ(m->vertices().size(), c.verticesLeft);
        EXPECT_EQ(m->vertexCount(), 4);
        EXPECT_EQ(m->triangleCount(), 2);
        EXPECT_EQ(m->revision(), revision) << "a release must not ask for another upload";
        m->RecalculateBounds();
        EXPECT_EQ(m->bounds().center, before.center);
        EXPECT_EQ(m->bounds().size(), before.size());
    }
}

TEST(DrawOnlyMesh, AReleasedMeshSetAgainIsAnOrdinaryMeshOfWhatWasSet) {
    auto m = Quad(true);
    ASSERT_TRUE(m->ReleaseData());
    m->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}});
    m->SetTriangles({0, 2, 1});
    EXPECT_FALSE(m->dataReleased());
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_EQ(m->triangleCount(), 1);
    EXPECT_EQ(m->vertices().size(), 3u);
}

TEST(DrawOnlyMesh, MergedBatchesAreDrawOnlyAndStayWholeWithoutARenderer) {
    Engine engine{EngineOptions{7, false}};
    GameObject* root = engine.CreateObject("Batches");
    StaticBatch batch;
    auto material = std::make_shared<Material>(StandardShaders::Of(engine).standard, "Plain");
    batch.AddMesh(*Quad(false), 0, BatchPose{}, material);
    batch.AddMesh(*Quad(false), 0, BatchPose{Vector3(3, 0, 0)}, material);
    ASSERT_EQ(batch.Build(engine, root, "Batch"), 1);
    engine.Step(3, 1.0 / 60);
    const MeshFilter* f = root->GetChild(0)->GetComponent<MeshFilter>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->sharedMesh()->drawOnly());
    EXPECT_FALSE(f->sharedMesh()->dataReleased());
    EXPECT_EQ(f->sharedMesh()->vertices().size(), 8u);
}

TEST(DrawOnlyMesh, TheUploadFreesADrawOnlyMeshsListsAndDrawsItFromTheBuffers) {
    testing::GlTestWindow w;
    SMK_REQUIRE_WINDOW(w);
    GpuMeshCache cache;
    auto drawOnly = Quad(true);
    auto ordinary = Quad(false);
    const GpuMesh* first = cache.Get(drawOnly);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(cache.Get(ordinary), nullptr);
    EXPECT_TRUE(drawOnly->dataReleased());
    EXPECT_TRUE(drawOnly->vertices().empty());
    EXPECT_EQ(ordinary->vertices().size(), 4u) << "a mesh content may still read keeps its lists";
    EXPECT_EQ(cache.uploadedBytes(), 2 * (4 * GpuMeshCache::kFloatsPerVertex * sizeof(float) + 6 * sizeof(uint32_t)));

    // Every later frame draws the same buffers with the whole index count.
    const GpuMesh* again = cache.Get(drawOnly);
    ASSERT_EQ(again, first);
    ASSERT_EQ(again->submeshes.size(), 1u);
    EXPECT_EQ(again->submeshes[0].count, 6);

    // Set again, it goes up anew from its new lists.
    drawOnly->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}});
    drawOnly->SetTriangles({0, 2, 1});
    const GpuMesh* remade = cache.Get(drawOnly);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->submeshes[0].count, 3);

    // Nothing holds the meshes any more: their buffers go too.
    drawOnly.reset();
    ordinary.reset();
    cache.CollectUnused();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.uploadedBytes(), 0u);
}

}  // namespace
}  // namespace smk
