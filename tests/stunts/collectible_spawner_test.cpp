// The collectible spawner on real ray casts: a hundred tries for money boards and ten for
// flamingos over its square, landing only on ground marked for collectibles, stood upright on it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "../core/vehicle_setup_scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/resources/Template.h"
#include "stunts/CollectibleSurfaceType.h"
#include "stunts/MisteryBoxSpawner.h"

namespace smk {
namespace {

using setup_test::Scene;
using Surface = CollectibleSurfaceType::Type;

// The templates made by Counting refer to these two numbers directly, so a Made must not move
// while a spawner can still use them.
struct Made {
    int boards = 0;
    int flamingos = 0;
};

// `count` is captured by reference and `name` by value: the caller's integer has to outlive the
// template, the string does not.
std::shared_ptr<Template> Counting(const std::string& name, int& count) {
    return std::make_shared<Template>(name, [&count, name](Engine& e, GameObject* parent) {
        ++count;
        return e.CreateObject(name, parent);
    });
}

struct SpawnScene {
    Scene scene;
    Made made;
    GameObject* container = nullptr;

    // A flat slab of ground, `size` wide, its top at `top` over (x, z), marked as `type` (or not marked).
    void Ground(float x, float z, float size, std::optional<Surface> type, float top = 0.0f) {
        GameObject* g = scene.engine.CreateObject("Slab");
        // The slab is 1 m thick, so its centre goes half a metre below the wanted top.
        g->transform().SetPosition({x, top - 0.5f, z});
        g->AddComponent<BoxCollider>()->SetSize({size, 1.0f, size});
        // No type means no component at all, a different case from a component whose type is None.
        // Both must refuse collectibles.
        if (type) g->AddComponent<CollectibleSurfaceType>()->type = *type;
    }
    // The height in `at` matters as much as the place, because the rays reach down twice that
    // height. The container is kept in the scene so that tests can count its children.
    MisteryBoxSpawner* Spawner(const Vector3& at, float radius) {
        // The templates, container and radius are all assigned while the scope is open, before the
        // first step is run.
        Engine::BuildScope build(scene.engine);
        container = scene.engine.CreateObject("CollectiblesContainer");
        GameObject* g = scene.engine.CreateObject("MisteryBoxSpawner");
        g->transform().SetPosition(at);
        auto* s = g->AddComponent<MisteryBoxSpawner>();
        s->MoneyBoard = Counting("MoneyBoard", made.boards);
        s->Flamingo = Counting("Flamingo", made.flamingos);
        s->CollectiblesContainer = container;
        s->Radious = radius;
        return s;
    }
};

TEST(CollectibleSpawner, CountsOnCoveredAndUncoveredGround) {
    struct Case {
        const char* ground;
        std::optional<Surface> type;
        float groundTop;
        float height;
        int boards;
        int flamingos;
    };
    // At height 0.2 a ray is 0.4 long and ends at y = -0.2: ground at -0.25 is missed and ground
    // at -0.15 is hit. At height 5 it ends at -5, far below the slab's top.
    const Case cases[] = {
        {"fully covered", Surface::All, 0.0f, 5.0f, 100, 10},
        {"marked None", Surface::None, 0.0f, 5.0f, 0, 0},
        {"not marked", std::nullopt, 0.0f, 5.0f, 0, 0},
        {"spawner at height 0: rays of length 0", Surface::All, 0.0f, 0.0f, 0, 0},
        {"ground beyond twice the height", Surface::All, -0.25f, 0.2f, 0, 0},
        {"ground just within twice the height", Surface::All, -0.15f, 0.2f, 100, 10},
    };
    for (const Case& c : cases) {
        SpawnScene s;
        s.Ground(0.0f, 0.0f, 100.0f, c.type, c.groundTop);
        MisteryBoxSpawner* spawner = s.Spawner({0.0f, c.height, 0.0f}, 20.0f);
        // One step is enough for the whole spawn, so the counts are final after it.
        s.scene.Steps(1);
        EXPECT_EQ(s.made.boards, c.boards) << c.ground;
        EXPECT_EQ(s.made.flamingos, c.flamingos) << c.ground;
        // Counts what was placed, not what was tried: 110 on covered ground and 0 where each try
        // fails.
        EXPECT_EQ(spawner->spawned(), c.boards + c.flamingos) << c.ground;
        EXPECT_EQ(s.container->childCount(), c.boards + c.flamingos) << c.ground;
    }
}

TEST(CollectibleSpawner, HalfCoveredGroundTakesOnlyTheTriesThatLandOnIt) {
    SpawnScene s;
    s.Ground(-10.0f, 0.0f, 20.0f, Surface::All);   // x from -20 to 0: collectibles
    s.Ground(10.0f, 0.0f, 20.0f, std::nullopt);     // x from 0 to 20: plain ground
    // The spawner stands above the seam between the slabs, so a try has even odds of landing on
    // either one.
    s.Spawner({0.0f, 3.0f, 0.0f}, 10.0f);
    s.scene.Steps(1);
    // A hundred tries at even odds give 50 on average with a spread of 5, so 35 and 65 lie three
    // spreads out and a random run rarely leaves them.
    EXPECT_GT(s.made.boards, 35);
    EXPECT_LT(s.made.boards, 65);
    for (int i = 0; i < s.container->childCount(); ++i) {
        const Vector3 p = s.container->GetChild(i)->transform().position();
        EXPECT_LE(p.x, 0.0f) << "only on the covered half";
        EXPECT_NEAR(p.y, 0.0f, 0.01f) << "on the ground's top";
    }
}

TEST(CollectibleSpawner, CollectiblesStandUprightOnASlope) {
    SpawnScene s;
    GameObject* slope = s.scene.engine.CreateObject("Slope");
    slope->transform().SetEulerAngles({0.0f, 0.0f, 20.0f});
    slope->AddComponent<BoxCollider>()->SetSize({60.0f, 0.2f, 60.0f});
    slope->AddComponent<CollectibleSurfaceType>()->type = Surface::All;
    // Five metres along x the slope has risen or fallen by about 1.8 m, well within the 24 m that
    // rays from this height can reach.
    s.Spawner({0.0f, 12.0f, 0.0f}, 5.0f);
    s.scene.Steps(1);
    // Stops here unless each board landed; with an empty container the loop below would pass
    // without checking anything.
    ASSERT_EQ(s.made.boards, 100);
    const Vector3 normal = slope->transform().up();
    for (int i = 0; i < s.container->childCount(); ++i) {
        const Vector3 up = s.container->GetChild(i)->transform().up();
        // A dot product of 0.9999 allows the two directions to differ by about 0.8 degrees.
        EXPECT_GT(Vector3::Dot(up, normal), 0.9999f);
    }
}

}  // namespace
}  // namespace smk
