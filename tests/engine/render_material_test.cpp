// Each renderer owns its material instances; writes are guarded by HasProperty.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderRegistry.h"

namespace smk {
namespace {

// Follows a material from being shared to being a renderer's own copy, and a renderer in and out
// of the registry. Paint and Glass build materials whose shaders declare different properties,
// which lets a test tell a guarded write from an ignored one. Rig turns a list of materials into a
// renderer on a box mesh inside its own engine. Reading material() or materials() is what makes
// the copies, so the order of reads matters: sharedMaterial() gives the original only before that.
std::shared_ptr<Material> Paint() {
    auto shader = std::make_shared<Shader>("CarPaint", std::vector<ShaderProperty>{
                                                           {"_Color", PropertyType::Color},
                                                           {"_Cube", PropertyType::Cube},
                                                           {"_DirtIntensity", PropertyType::Float},
                                                       });
    auto m = std::make_shared<Material>(shader, "Body");
    m->SetColor("_Color", Color::white);
    return m;
}

// Declares _Color alone, so _Cube and _DirtIntensity are unknown to it.
std::shared_ptr<Material> Glass() {
    auto shader = std::make_shared<Shader>("Glass", std::vector<ShaderProperty>{{"_Color", PropertyType::Color}});
    return std::make_shared<Material>(shader, "Glass");
}

// The returned renderer belongs to the engine, so the pointer is good only while the rig lives.
// The vector is taken by value and moved on, and its order becomes the slot order.
struct Rig {
    Engine engine{EngineOptions{1, false}};
    MeshRenderer* Car(const char* name, std::vector<std::shared_ptr<Material>> mats) {
        GameObject* g = engine.CreateObject(name);
        g->AddComponent<MeshFilter>(std::make_shared<Mesh>(ProceduralMesh::Box()));
        return g->AddComponent<MeshRenderer>(std::move(mats));
    }
};

TEST(RendererMaterials, InstancesAreSeparateFromTheSharedMaterialAndFromOtherRenderers) {
    Rig r;
    auto shared = Paint();
    MeshRenderer* a = r.Car("CarA", {shared});
    MeshRenderer* b = r.Car("CarB", {shared});
    // Must come before the first call of material(), since that call replaces the shared material
    // in this renderer.
    EXPECT_EQ(a->sharedMaterial(), shared);
    std::shared_ptr<Material> mine = a->material();
    std::shared_ptr<Material> theirs = b->material();
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, shared);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(a->material(), mine) << "the instance is made once and kept";
    EXPECT_EQ(a->sharedMaterial(), mine) << "after the copy, the renderer draws its own instance";
    // The two copies and the original start out white, so a red anywhere but in the first copy
    // would mean that storage is still shared.
    mine->SetColor("_Color", Color::red);
    EXPECT_EQ(mine->GetColor("_Color"), Color::red);
    EXPECT_EQ(theirs->GetColor("_Color"), Color::white);
    EXPECT_EQ(shared->GetColor("_Color"), Color::white);
}

TEST(RendererMaterials, EveryMaterialSlotGetsItsOwnInstance) {
    Rig r;
    auto body = Paint();
    auto glass = Glass();
    MeshRenderer* car = r.Car("Car", {body, nullptr, glass});
    // One call copies the filled slots together. The empty middle slot keeps its place, so the
    // glass stays at index 2.
    const auto& mats = car->materials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_NE(mats[0], body);
    EXPECT_EQ(mats[1], nullptr) << "an empty slot stays empty";
    EXPECT_NE(mats[2], glass);
    EXPECT_EQ(mats[2]->shader().name(), "Glass");
    EXPECT_TRUE(car->OwnsMaterial(0));
    // There is nothing to own in an empty slot, even after the copies were made.
    EXPECT_FALSE(car->OwnsMaterial(1));
    // Assigning shared materials also drops the ownership marks; otherwise the renderer would
    // write into the shared material as if it were its copy.
    car->SetSharedMaterials({body});
    EXPECT_FALSE(car->OwnsMaterial(0)) << "new shared materials are shared again";
    auto given = Glass();
    car->SetMaterial(given);
    EXPECT_EQ(car->material(), given) << "a material given as the renderer's own is not copied again";
}

TEST(RendererMaterials, WritesGuardedByHasPropertyOnlyTouchMaterialsThatHaveIt) {
    Rig r;
    MeshRenderer* car = r.Car("Car", {Paint(), Glass()});
    auto cube = std::make_shared<CubeTexture>("Sky", 8);
    int written = 0;
    // Both slots are filled here, so no null check is needed. Only the paint declares _Cube, which
    // gives one write out of two materials.
    for (auto& m : car->materials()) {
        if (!m->HasProperty("_Cube")) continue;
        m->SetCube("_Cube", cube);
        ++written;
    }
    EXPECT_EQ(written, 1);
    EXPECT_EQ(car->materials()[0]->GetCube("_Cube"), cube);
    EXPECT_EQ(car->materials()[1]->GetCube("_Cube"), nullptr);
    // An unguarded write to a property the shader lacks leaves the material as it was.
    car->materials()[1]->SetFloat("_DirtIntensity", 1.0f);
    // Looks at the stored values directly, because a getter could hide a stray entry behind a
    // default.
    EXPECT_TRUE(car->materials()[1]->values().count("_DirtIntensity") == 0);
}

TEST(RendererMaterials, RegistryListsEnabledRenderersWithWorldBounds) {
    Rig r;
    MeshRenderer* car = r.Car("Car", {Paint()});
    car->gameObject().transform().SetPosition({10, 0, 0});
    car->gameObject().transform().SetLocalScale({2, 1, 1});
    auto& reg = RenderRegistry::Of(r.engine);
    ASSERT_EQ(reg.renderers().size(), 1u);
    // The box is one unit wide; doubled in x and moved to 10 it spans 9 to 11, while y keeps its
    // size of 1.
    const Bounds b = car->bounds();
    EXPECT_NEAR(b.min().x, 9.0f, 1e-5f);
    EXPECT_NEAR(b.max().x, 11.0f, 1e-5f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);
    // The component's switch and the object's active flag each take the renderer off the list, and
    // turning either back on restores a single entry, not a second one.
    car->SetEnabled(false);
    EXPECT_TRUE(reg.renderers().empty());
    car->SetEnabled(true);
    car->gameObject().SetActive(false);
    EXPECT_TRUE(reg.renderers().empty());
    car->gameObject().SetActive(true);
    EXPECT_EQ(reg.renderers().size(), 1u);
    // Destroys the object at once, so the car pointer must not be used from here on.
    r.engine.DestroyImmediate(&car->gameObject());
    EXPECT_TRUE(reg.renderers().empty());
}

TEST(MeshFilter, OwnMeshIsACopyOfTheSharedOne) {
    Rig r;
    auto shared = std::make_shared<Mesh>(ProceduralMesh::Box());
    GameObject* g = r.engine.CreateObject("Prop");
    auto* f = g->AddComponent<MeshFilter>(shared);
    auto own = f->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(f->mesh(), own);
    // Empties the copy; the shared box must keep its 24 vertices, four for each of its six faces.
    own->SetVertices({});
    EXPECT_EQ(shared->vertexCount(), 24);
}

}  // namespace
}  // namespace smk
