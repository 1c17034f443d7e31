// The world as an engine service: made on first use, stepped by the fixed step, emptied by scene
// loads, safe to drop, drawable for debugging.
#include <gtest/gtest.h>

#include <map>

#include "physics_test_scene.h"

namespace smk {
namespace {

using namespace physics_test;

// Get only looks the service up and gives null until Of has made it. Later calls to Of return the
// same world.
TEST(PhysicsWorld, IsMadeOnceAndSteppedOncePerFixedStep) {
    Engine engine({1, false});
    EXPECT_EQ(engine.services().Get<PhysicsWorld>(), nullptr);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    EXPECT_EQ(&PhysicsWorld::Of(engine), &world);
    EXPECT_EQ(engine.services().Get<PhysicsWorld>(), &world);
    // Three frames of 1/60 s hold two and a half fixed steps of 0.02 s: two steps so far.
    engine.Step(3, 1.0 / 60.0);
    // Compares with the engine's own clock in whole nanoseconds, so a world that missed a step or
    // ran one twice would show. The check for more than 0 rules out both sides being zero.
    EXPECT_EQ(world.stepCount(), engine.time().fixedTimeNs() / engine.time().fixedDeltaNs());
    EXPECT_GT(world.stepCount(), 0);
}

// Nothing here calls PhysicsWorld::Of: adding the collider has to create the service and register
// itself there.
TEST(PhysicsWorld, FirstColliderMakesTheWorld) {
    Engine engine({1, false});
    GameObject* g = engine.CreateObject("Ground");
    g->AddComponent<BoxCollider>();
    ASSERT_NE(engine.services().Get<PhysicsWorld>(), nullptr);
    EXPECT_EQ(engine.services().Get<PhysicsWorld>()->colliders().size(), 1u);
}

// Weather is kept across loads, while Road and Car belong to the Drive scene. That makes three
// colliders and one body while driving, and Weather's collider alone after Menu, whose builder
// creates nothing.
TEST(PhysicsWorld, SceneLoadEmptiesItButKeepsObjectsKeptAcrossLoads) {
    Engine engine({1, false});
    engine.scenes().Register("Drive", 2, [](Engine& e) {
        GameObject* g = e.CreateObject("Road");
        g->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        GameObject* car = e.CreateObject("Car");
        car->transform().SetPosition({0.0f, 3.0f, 0.0f});
        car->AddComponent<BoxCollider>();
        car->AddComponent<Rigidbody>();
    });
    engine.scenes().Register("Menu", 0, [](Engine&) {});
    GameObject* keeper = engine.CreateObject("Weather");
    keeper->AddComponent<SphereCollider>()->SetTrigger(true);
    engine.DontDestroyOnLoad(keeper);
    engine.scenes().LoadScene("Drive");
    engine.Step(30, kStep);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    EXPECT_EQ(world.rigidbodies().size(), 1u);
    EXPECT_EQ(world.colliders().size(), 3u);
    engine.scenes().LoadScene("Menu");
    engine.Step(2, kStep);
    EXPECT_TRUE(world.rigidbodies().empty());
    // Has to stop the test on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(world.colliders().size(), 1u);
    EXPECT_EQ(world.colliders().front()->gameObject().name(), "Weather");
    // Weather's trigger sphere lies at the origin, in the path of this ray. Ignoring triggers
    // leaves the road as the one thing it could have hit.
    EXPECT_FALSE(world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down, 20.0f, LayerMask::Everything(),
                               QueryTriggerInteraction::Ignore));
}

// The colliders and the body outlive their world, so removal has to clear their links to it. From
// the Remove call on, s.world must not be used.
TEST(PhysicsWorld, DroppingTheWorldLeavesCollidersThatRejoinANewOne) {
    Scene s;
    GameObject* ground = s.Ground();
    Rigidbody* ball = s.Ball({0.0f, 3.0f, 0.0f});
    s.Steps(5);
    s.engine.services().Remove<PhysicsWorld>();
    EXPECT_EQ(ball->binding().world, nullptr);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    s.Steps(5);  // no world steps, nothing breaks
    // Switching the collider off and on makes it register again, and that creates a new world. Get
    // alone never makes one, so a non-null result below proves it.
    auto* box = ground->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    box->SetEnabled(true);
    PhysicsWorld* fresh = s.engine.services().Get<PhysicsWorld>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Raycast({0.0f, 10.0f, 0.0f}, Vector3::down));
}

// With no gravity nothing acts on the box, so its velocity can be compared exactly. Gravity along
// x then adds 2 × 0.02 = 0.04 m/s in one step, which shows that it works as a vector and also
// moves a body that was at rest.
TEST(PhysicsWorld, GravityCanChange) {
    Scene s;
    Rigidbody* rb = s.Box({0.0f, 10.0f, 0.0f});
    s.world.SetGravity({0.0f, 0.0f, 0.0f});
    s.Steps(10);
    EXPECT_EQ(rb->velocity(), Vector3::zero);
    s.world.SetGravity({2.0f, 0.0f, 0.0f});
    s.Steps(1);
    EXPECT_NEAR(rb->velocity().x, 2.0f * static_cast<float>(kStep), 1e-6f);
}

TEST(Collider, BoundsFollowTheObject) {
    Scene s;
    GameObject* g = s.StaticBox({5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, "Crate");
    Vector3 lo;
    Vector3 hi;
    auto* box = g->GetComponent<BoxCollider>();
    // No step has run yet, so the object's placement is brought into the world by hand before the
    // bounds are read. The crate spans x 4 to 6 and y 0 to 2.
    s.world.SyncTransforms();
    ASSERT_TRUE(box->GetBounds(lo, hi));
    EXPECT_NEAR(lo.x, 4.0f, 0.05f);
    EXPECT_NEAR(hi.y, 2.0f, 0.05f);
    // Moved by game code, a static collider is moved in the world at the next step.
    g->transform().SetPosition({-5.0f, 1.0f, 0.0f});
    s.Steps(1);
    ASSERT_TRUE(box->GetBounds(lo, hi));
    EXPECT_NEAR(lo.x, -6.0f, 0.05f);
    EXPECT_TRUE(s.world.Raycast({-5.0f, 10.0f, 0.0f}, Vector3::down));
    box->SetEnabled(false);
    // A disabled collider has no bounds; the return value says so, and lo and hi must not be
    // relied on.
    EXPECT_FALSE(box->GetBounds(lo, hi));
}

TEST(Collider, ShapeChangesAreTakenIn) {
    Scene s;
    GameObject* g = s.StaticBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, "Crate");
    auto* box = g->GetComponent<BoxCollider>();
    EXPECT_NEAR(s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down)->point.y, 0.5f, 1e-3f);
    box->SetSize({1.0f, 4.0f, 1.0f});
    EXPECT_NEAR(s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down)->point.y, 2.0f, 1e-3f);
    box->SetCenter({0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down)->point.y, 3.0f, 1e-3f);
}

// Covers a static collider and a child collider of a body. The crate's top goes from 0.5 to 1.5 at
// scale 3. The roof is centred at y 6, so doubling its height lifts its top from 6.5 to 7 while
// the car's own box stays as it was.
TEST(Collider, ScaleChangesAreTakenInAtTheNextStep) {
    Scene s;
    GameObject* crate = s.StaticBox({0.0f, 0.0f, 0.0f}, Vector3::one, "Crate");
    Rigidbody* car = s.Box({10.0f, 5.0f, 0.0f}, Vector3::one, 1.0f, "Car");
    // Keeps the car at y 5 through both steps, so the change in height comes from the scale alone.
    car->SetKinematic(true);
    GameObject* roof = s.engine.CreateObject("Roof", &car->gameObject());
    roof->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    roof->AddComponent<BoxCollider>();
    s.Steps(1);
    EXPECT_NEAR(s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down)->point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(s.world.Raycast({10.0f, 10.0f, 0.0f}, Vector3::down)->point.y, 6.5f, 1e-3f);
    crate->transform().SetLocalScale({1.0f, 3.0f, 1.0f});
    roof->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    s.Steps(1);
    EXPECT_NEAR(s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down)->point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(s.world.Raycast({10.0f, 10.0f, 0.0f}, Vector3::down)->point.y, 7.0f, 1e-3f);
}

TEST(PhysicsWorld, RemovingTheWorldUnhooksItFromTheFrame) {
    Scene s;
    s.Ball({0.0f, 10.0f, 0.0f});
    s.Steps(2);
    s.engine.Quit();
    s.engine.Frame(kStep);
    EXPECT_GT(s.world.stepCount(), 2);  // quitting ends the loop that calls Frame, not the world
    // Dropping the service destroys the world; later frames must not reach it (ASan checks).
    s.engine.services().Remove<PhysicsWorld>();
    // Reaching the end without a crash is the test; s.world is gone and cannot be asked any more.
    s.engine.Frame(kStep);
}

// Counts lines by colour.
class LineCounter : public IPhysicsDebugDraw {
public:
    void DrawLine(const Vector3&, const Vector3&, const Color& c) override { ++byColour[Key(c)]; }
    // A colour that was never drawn counts as 0, and looking it up adds no entry.
    int Count(const Color& c) const {
        auto it = byColour.find(Key(c));
        return it == byColour.end() ? 0 : it->second;
    }

private:
    // Turns a colour into one integer, so that the map needs no comparison of floats. Channels are
    // cut to hundredths: (1, 0.5, 0.25) gives 1000000 + 5000 + 25 = 1005025.
    static int Key(const Color& c) {
        constexpr float kLevels = 100.0f;
        return static_cast<int>(c.r * kLevels) * 10000 + static_cast<int>(c.g * kLevels) * 100 + static_cast<int>(c.b * kLevels);
    }
    std::map<int, int> byColour;
};

TEST(PhysicsWorld, DebugDrawOutlinesCollidersByKind) {
    Scene s;
    s.MeshGround();
    s.StaticBox({0.0f, 5.0f, 0.0f}, Vector3::one, "Crate");
    GameObject* zone = s.StaticBox({5.0f, 5.0f, 0.0f}, Vector3::one, "Zone");
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    // Placed with its lowest point exactly on the mesh, so the two steps below produce a contact
    // to draw. Crate and zone hang at y 5, clear of everything.
    s.Ball({-5.0f, 0.5f, 0.0f});
    s.Steps(2);
    LineCounter lines;
    s.world.DebugDraw(lines);
    constexpr int kBoxEdges = 12;
    // An exact count works for boxes, which have twelve edges. The ball's outline and the contacts
    // are only checked to be there.
    EXPECT_EQ(lines.Count(PhysicsDebugColors::kTrigger), kBoxEdges);
    EXPECT_EQ(lines.Count(PhysicsDebugColors::kStatic), kBoxEdges);  // the mesh is left out
    EXPECT_GT(lines.Count(PhysicsDebugColors::kDynamic), 0);
    EXPECT_GT(lines.Count(PhysicsDebugColors::kContact), 0);
    LineCounter withMesh;
    // The first option adds the mesh's lines to the static colour, on top of the crate's twelve;
    // the second leaves the contacts out.
    s.world.DebugDraw(withMesh, {true, false});
    EXPECT_GT(withMesh.Count(PhysicsDebugColors::kStatic), kBoxEdges);
    EXPECT_EQ(withMesh.Count(PhysicsDebugColors::kContact), 0);
}

}  // namespace
}  // namespace smk
