// Queries: ray casts (first hit and all hits) and sphere overlaps, with layer masks and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "physics_test_scene.h"

namespace smk {
namespace {

using namespace physics_test;

// Most tests here use these layers by number alone; NamesAndMasks at the end is where 8 gets the
// name "Road".
constexpr int kRoadLayer = 8;
constexpr int kCarLayer = 9;

// The name becomes the last part of the test's name, where gtest takes only letters, digits and
// underscores and needs each one to be unique in the suite.
struct MaskCase {
    const char* name;
    LayerMask mask;
    bool hits;
};

class RayMask : public ::testing::TestWithParam<MaskCase> {};

// The road's top is at y 0 and the ray runs from y 10 down to y -10, so the mask alone decides
// between hit and miss. No step is run first: the new collider and its layer must already be
// visible to queries.
TEST_P(RayMask, HitsOnlyLayersInTheMask) {
    Scene s;
    GameObject* road = s.Ground(0.0f, 50.0f, "Road");
    road->SetLayer(kRoadLayer);
    const auto hit = s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down, 20.0f, GetParam().mask);
    EXPECT_EQ(hit.has_value(), GetParam().hits);
    // Three of the six masks expect no hit, so the collider may be read only when there is one.
    if (hit) {
        EXPECT_EQ(hit->collider->gameObject().name(), "Road");
    }
}

// One shared bit is enough for a hit, as RoadAndCars shows. AllButRoad sets every bit except the
// road's and must still miss.
INSTANTIATE_TEST_SUITE_P(
    Masks, RayMask,
    ::testing::Values(MaskCase{"RoadLayer", LayerMask::FromLayer(kRoadLayer), true},
                      MaskCase{"RoadAndCars", LayerMask::FromLayer(kRoadLayer) | LayerMask::FromLayer(kCarLayer), true},
                      MaskCase{"CarsOnly", LayerMask::FromLayer(kCarLayer), false},
                      MaskCase{"Nothing", LayerMask::Nothing(), false},
                      MaskCase{"AllButRoad", ~LayerMask::FromLayer(kRoadLayer), false},
                      MaskCase{"Everything", LayerMask::Everything(), true}),
    [](const auto& info) { return std::string(info.param.name); });

// The loop also pairs the layer with itself, since other passes through 8, so two objects on it do
// not collide with each other either. Query masks and the collision matrix are separate filters.
TEST(Raycast, MaskedRayHitsALayerThatCollidesWithNothing) {
    Scene s;
    // A layer cut off from every other in the collision matrix is still seen by queries.
    for (int other = 0; other < LayerMask::kLayerCount; ++other) s.world.IgnoreLayerCollision(kRoadLayer, other);
    s.Ground(0.0f, 50.0f, "Road")->SetLayer(kRoadLayer);
    Rigidbody* car = s.Box({3.0f, 5.0f, 0.0f}, Vector3::one, 1.0f, "Car");
    car->gameObject().SetLayer(kRoadLayer);
    s.Steps(1);
    EXPECT_TRUE(s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down, 20.0f, LayerMask::FromLayer(kRoadLayer)));
    EXPECT_TRUE(s.world.Raycast({3.0f, 10.0f, 0.0f}, Vector3::down, 20.0f, LayerMask::FromLayer(kRoadLayer)));
}

// The car's box spans x 1 to 3, y 2.5 to 3.5 and z -1 to 3. Both rays that hit it arrive away from
// the middle of a face, so the reported point has to follow the ray and not the collider's centre.
TEST(Raycast, ReportsPointNormalDistanceAndBody) {
    Scene s;
    s.Ground();
    Rigidbody* car = s.Box({2.0f, 3.0f, 1.0f}, {2.0f, 1.0f, 4.0f}, 1200.0f, "Car");
    // A kinematic body is not pulled down by gravity, so the step leaves the roof at exactly 3.5.
    car->SetKinematic(true);
    s.Steps(1);
    // Straight down onto the car's roof, at 3.5 m.
    auto hit = s.world.Raycast({2.5f, 10.0f, 1.5f}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f - 3.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-5f);
    EXPECT_GT(hit->normal.y, 0.999f);
    // The hit leads back to the body as well as to the collider, and its transform is the car's
    // own.
    EXPECT_EQ(hit->rigidbody.Get(), car);
    EXPECT_EQ(hit->transform(), &car->transform());
    // Sideways onto the car's flank at x = 3.
    hit = s.world.Raycast({10.0f, 3.0f, 1.0f}, Vector3::left);
    // From x 10 the flank is 7 m away, which is why a length of 6.9 further down falls just short.
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 3.0f, 1e-3f);
    EXPECT_GT(hit->normal.x, 0.999f);
    // Too short to reach it, or pointing away.
    EXPECT_FALSE(s.world.Raycast({10.0f, 3.0f, 1.0f}, Vector3::left, 6.9f));
    EXPECT_FALSE(s.world.Raycast({10.0f, 3.0f, 1.0f}, Vector3::right));
    // A zero direction gives the ray nowhere to go, and it has to count as a plain miss.
    EXPECT_FALSE(s.world.Raycast({10.0f, 3.0f, 1.0f}, Vector3::zero));
}

// Without gravity the ball flies straight: 50 steps of 0.02 s at 10 m/s carry it from z 0 to z 10.
// The scene has no ground, so the ray at the old place can hit nothing but a ball left behind.
TEST(Raycast, SeesTheMovedBodyAfterTheStep) {
    Scene s;
    Rigidbody* ball = s.Ball({0.0f, 5.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetVelocity({0.0f, 0.0f, 10.0f});
    s.Steps(kStepsPerSecond);
    EXPECT_FALSE(s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down));
    auto hit = s.world.Raycast({0.0f, 10.0f, 10.0f}, Vector3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody.Get(), ball);
}

struct TriggerQueryCase {
    const char* name;
    QueryTriggerInteraction interaction;
    bool globalHitsTriggers;
    bool hitsZone;
};

class RayTriggers : public ::testing::TestWithParam<TriggerQueryCase> {};

// The zone spans y 2 to 4 above a ground at y 0. A ray that respects the trigger stops at y 4; one
// that ignores it goes on to the ground, so there is a hit in every case and its name tells which
// rule was applied.
TEST_P(RayTriggers, HitOrIgnoreTriggersAsAsked) {
    const auto& c = GetParam();
    Scene s;
    s.Ground();
    // The settings are copied, changed in one field and set again, which keeps the other values as
    // they were.
    PhysicsSettings settings = s.world.settings();
    settings.queriesHitTriggers = c.globalHitsTriggers;
    s.world.SetSettings(settings);
    GameObject* zone = s.StaticBox({0.0f, 3.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, "Zone");
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto hit = s.world.Raycast({0.0f, 10.0f, 0.0f}, Vector3::down, 20.0f, LayerMask::Everything(), c.interaction);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), c.hitsZone ? "Zone" : "Ground");
    // The sphere reaches from y 2.5 to 3.5, wholly inside the zone and clear of the ground, so the
    // count is the zone or nothing.
    auto inside = s.world.OverlapSphere({0.0f, 3.0f, 0.0f}, 0.5f, LayerMask::Everything(), c.interaction);
    EXPECT_EQ(inside.size(), c.hitsZone ? 1u : 0u);
}

// In the Ignore and Collide cases the global setting says the opposite of the expected result,
// which proves that an explicit request overrides it.
INSTANTIATE_TEST_SUITE_P(
    Interactions, RayTriggers,
    ::testing::Values(TriggerQueryCase{"GlobalOn", QueryTriggerInteraction::UseGlobal, true, true},
                      TriggerQueryCase{"GlobalOff", QueryTriggerInteraction::UseGlobal, false, false},
                      TriggerQueryCase{"Ignore", QueryTriggerInteraction::Ignore, true, false},
                      TriggerQueryCase{"Collide", QueryTriggerInteraction::Collide, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The crates are centred at y 2, 5 and 8, with their tops at 2.5, 5.5 and 8.5. From y 20 the
// distances are 11.5, 14.5 and 17.5, then 20 for the ground. The ray enters and leaves each crate
// but may report it only once.
TEST(Raycast, AllGivesOneHitPerColliderNearestFirst) {
    Scene s;
    s.MeshGround();
    // Objects are made from the ground up, the exact reverse of the expected order, so hits listed
    // in creation order would fail.
    for (int i = 0; i < 3; ++i) s.StaticBox({0.0f, 2.0f + 3.0f * static_cast<float>(i), 0.0f}, Vector3::one, "Crate" + std::to_string(i));
    const auto hits = s.world.RaycastAll({0.0f, 20.0f, 0.0f}, Vector3::down, 30.0f, LayerMask::Everything());
    // This must stop the test on a wrong count, because the loop below indexes an array of four
    // names.
    ASSERT_EQ(hits.size(), 4u);
    const char* expected[] = {"Crate2", "Crate1", "Crate0", "MeshGround"};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider->gameObject().name(), expected[i]);
        if (i > 0) {
            EXPECT_GT(hits[i].distance, hits[i - 1].distance);
        }
    }
    EXPECT_NEAR(hits[0].point.y, 8.5f, 1e-3f);
    EXPECT_NEAR(hits[3].distance, 20.0f, 1e-3f);
    // A hit on a mesh also says which triangle was struck; indices start at 0.
    EXPECT_GE(hits[3].triangleIndex, 0);
}

// The quad faces up, so by default a ray from below passes through it. With back faces switched on
// the same ray hits, and the normal is turned to point down, against the ray, instead of keeping
// the triangle's own direction.
TEST(Raycast, TriangleMeshIsHitFromItsFrontOnlyUnlessAsked) {
    Scene s;
    s.MeshGround();
    EXPECT_TRUE(s.world.Raycast({1.0f, 5.0f, 1.0f}, Vector3::down));
    EXPECT_FALSE(s.world.Raycast({1.0f, -5.0f, 1.0f}, Vector3::up));
    PhysicsSettings settings = s.world.settings();
    settings.queriesHitBackfaces = true;
    s.world.SetSettings(settings);
    auto hit = s.world.Raycast({1.0f, -5.0f, 1.0f}, Vector3::up);
    ASSERT_TRUE(hit);
    EXPECT_LT(hit->normal.y, -0.999f);  // facing the ray
}

// The parent's scale of 4 moves the child from local y 1 to world y 4 and stretches its box to
// span y 2 to 6, hence the top at 6. The floor's quad has a half size of 1, scaled to 10: x 8 is
// on it, x 12 is past its edge.
TEST(Raycast, ScaledObjectsScaleTheirColliders) {
    Scene s;
    GameObject* parent = s.engine.CreateObject("Stretch");
    parent->transform().SetLocalScale({1.0f, 4.0f, 1.0f});
    GameObject* box = s.engine.CreateObject("Pillar", parent);
    box->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});  // world y 4
    box->AddComponent<BoxCollider>();                     // 1 × 4 × 1 in the world
    GameObject* mesh = s.engine.CreateObject("Floor");
    mesh->transform().SetLocalScale({10.0f, 1.0f, 10.0f});
    mesh->AddComponent<MeshCollider>()->SetSharedMesh(FlatQuad(1.0f, 0.0f));
    auto top = s.world.Raycast({0.0f, 20.0f, 0.0f}, Vector3::down);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 6.0f, 1e-3f);
    auto floor = s.world.Raycast({8.0f, 20.0f, 8.0f}, Vector3::down);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->collider->gameObject().name(), "Floor");
    EXPECT_FALSE(s.world.Raycast({12.0f, 20.0f, 0.0f}, Vector3::down));
}

// Each switch has to show in the very next query, as no step is run anywhere in this test.
TEST(Raycast, DisabledOrInactiveCollidersAreNotHit) {
    Scene s;
    GameObject* ground = s.Ground();
    auto* box = ground->GetComponent<BoxCollider>();
    EXPECT_TRUE(s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down));
    box->SetEnabled(false);
    EXPECT_FALSE(s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down));
    box->SetEnabled(true);
    EXPECT_TRUE(s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down));
    ground->SetActive(false);
    EXPECT_FALSE(s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down));
    // Made active again before it is destroyed, so that the last miss comes from the destruction
    // and not from the object being inactive.
    ground->SetActive(true);
    s.engine.DestroyImmediate(ground);
    EXPECT_FALSE(s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down));
}

// The ground's top is at y -5 and the sphere reaches down only to y -4, so the ground never
// belongs to the result.
TEST(OverlapSphere, FindsExactlyTheCollidersInside) {
    Scene s;
    s.Ground(-5.0f);
    constexpr float kRadius = 4.0f;
    const Vector3 centre{0.0f, 0.0f, 0.0f};
    constexpr float kCrateHalf = 0.25f;
    std::set<std::string> expected;
    // A grid of small crates, some static, some bodies; a ring of them sits safely inside or outside.
    for (int x = -4; x <= 4; ++x) {
        for (int z = -4; z <= 4; ++z) {
            const Vector3 at{1.5f * static_cast<float>(x), 0.0f, 1.5f * static_cast<float>(z)};
            const float reach = Vector3::Distance(at, centre);
            // Leave out crates that would only graze the sphere: the test is about inside or out.
            const float nearest = reach - kCrateHalf * 1.7321f;
            // Both values bound the distance to the crate's closest point: its corners lie at most
            // half × √3 from its middle, its faces at least half. A crate at (3, 0, 3) has reach
            // 4.243, bounds 3.81 and 3.99, and is left out as too close to the radius of 4.
            const float farthest = reach - kCrateHalf;
            if (farthest > kRadius - 0.05f && nearest < kRadius + 0.05f) continue;
            const std::string name = "C" + std::to_string(x) + "_" + std::to_string(z);
            // Static crates and bodies alternate like a chessboard, so both kinds lie inside and
            // outside. Comparing with 0 also works for negative sums, where an odd one gives -1.
            if ((x + z) % 2 == 0) {
                s.StaticBox(at, Vector3::one * (2.0f * kCrateHalf), name);
            } else {
                s.Box(at, Vector3::one * (2.0f * kCrateHalf), 1.0f, name)->SetKinematic(true);
            }
            // With the doubtful crates gone, this one bound decides. Cell (1, 2) has reach 3.354
            // and bound 3.104, so it is in; cell (3, 0) has reach 4.5 and bound 4.25, so it is
            // out.
            if (farthest <= kRadius) expected.insert(name);
        }
    }
    const auto found = s.world.OverlapSphere(centre, kRadius);
    std::set<std::string> names;
    for (Collider* c : found) names.insert(c->gameObject().name());
    // Names are unique per grid cell and a set drops repeats, so equal sizes rule out a collider
    // listed twice.
    EXPECT_EQ(names.size(), found.size());  // each collider once
    EXPECT_EQ(names, expected);
    // With a mask, only the matching layer.
    for (Collider* c : found)
        if (c->attachedRigidbody()) c->gameObject().SetLayer(kCarLayer);
    const auto cars = s.world.OverlapSphere(centre, kRadius, LayerMask::FromLayer(kCarLayer));
    // The loop below would pass on an empty result, so that has to be ruled out first.
    EXPECT_FALSE(cars.empty());
    for (Collider* c : cars) EXPECT_NE(c->attachedRigidbody(), nullptr);
}

// The car's box spans z -2 to 2 and the bumper z 2.5 to 3.5, which leaves a gap of 0.5. The sphere
// at z 2.25 reaches from 1.95 to 2.55 and so touches both; the one at z 3.5 starts at 3.2 and
// touches the bumper alone.
TEST(OverlapSphere, FindsChildCollidersOfABodyEachByItsOwnLayer) {
    Scene s;
    GameObject* car = s.engine.CreateObject("Car");
    car->transform().SetPosition({0.0f, 10.0f, 0.0f});
    car->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
    GameObject* bumper = s.engine.CreateObject("Bumper", car);
    bumper->transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    bumper->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 1.0f});
    bumper->SetLayer(kCarLayer);
    // Added after both colliders, so the body has to take in those that already exist, the child's
    // included.
    Rigidbody* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto atBumper = s.world.OverlapSphere({0.0f, 10.0f, 3.5f}, 0.3f);
    ASSERT_EQ(atBumper.size(), 1u);
    EXPECT_EQ(atBumper.front()->gameObject().name(), "Bumper");
    auto both = s.world.OverlapSphere({0.0f, 10.0f, 2.25f}, 0.3f);
    EXPECT_EQ(both.size(), 2u);
    auto onlyCarLayer = s.world.OverlapSphere({0.0f, 10.0f, 2.25f}, 0.3f, LayerMask::FromLayer(kCarLayer));
    ASSERT_EQ(onlyCarLayer.size(), 1u);
    EXPECT_EQ(onlyCarLayer.front()->gameObject().name(), "Bumper");
    // A ray masked to the car layer passes through the body's own box and stops at the bumper.
    auto hit = s.world.Raycast({0.0f, 10.0f, -10.0f}, Vector3::forward, 30.0f, LayerMask::FromLayer(kCarLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Bumper");
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
}

TEST(Layers, NamesAndMasks) {
    Scene s;
    PhysicsLayers& layers = s.world.layers();
    EXPECT_EQ(layers.NameToLayer("Default"), PhysicsLayers::kDefault);
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), PhysicsLayers::kIgnoreRaycast);
    EXPECT_EQ(layers.NameToLayer("Water"), PhysicsLayers::kWater);
    // An unknown name gives -1, which is not a usable layer index.
    EXPECT_EQ(layers.NameToLayer("Nothing Here"), -1);
    EXPECT_TRUE(layers.SetLayerName(kRoadLayer, "Road"));
    // Valid indices end at kLayerCount - 1, so this is the first one that must be refused.
    EXPECT_FALSE(layers.SetLayerName(LayerMask::kLayerCount, "TooFar"));
    EXPECT_EQ(layers.LayerToName(kRoadLayer), "Road");
    // A name without a layer adds no bit to the mask and does not spoil the others.
    EXPECT_EQ(layers.GetMask({"Road", "Water", "Unknown"}),
              LayerMask::FromLayer(kRoadLayer) | LayerMask::FromLayer(PhysicsLayers::kWater));
    // Set as (road, car) and read back as (car, road): the matrix is symmetric. The road's pairing
    // with itself stays on.
    layers.IgnoreLayerCollision(kRoadLayer, kCarLayer);
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(kCarLayer, kRoadLayer));
    EXPECT_FALSE(layers.CollisionMask(kRoadLayer).Contains(kCarLayer));
    EXPECT_TRUE(layers.CollisionMask(kRoadLayer).Contains(kRoadLayer));
    // The default query mask leaves out "Ignore Raycast".
    GameObject* ground = s.Ground();
    ground->SetLayer(PhysicsLayers::kIgnoreRaycast);
    EXPECT_FALSE(s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down));
    EXPECT_TRUE(s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down, 10.0f, LayerMask::Everything()));
}

}  // namespace
}  // namespace smk

namespace smk {
namespace {

using namespace physics_test;

// A swept sphere meets what a thin ray slips past, stops at the first touch of each collider and
// sees bodies and static boxes alike.
TEST(SphereCast, FindsWhatTheSphereMeetsAtItsFirstTouchNearestFirst) {
    // The pole spans x 0.4 to 0.6. The ray at x 0 passes it, while the sphere first touches its
    // near edge with its centre at about z 4.45.
    Scene s;
    s.MeshGround();
    s.StaticBox({0.0f, 1.0f, 10.0f}, {4.0f, 2.0f, 1.0f}, "Wall");          // its face at z 9.5
    s.Box({0.5f, 1.0f, 5.0f}, {0.2f, 0.2f, 0.2f}, 1.0f, "Pole")->SetKinematic(true);  // beside the line
    const Vector3 from{0.0f, 1.0f, 0.0f};
    // A ray along the line misses the pole; a sphere of 0.6 m grazes it.
    const auto ray = s.world.RaycastAll(from, Vector3::forward, 20.0f, LayerMask::Everything());
    ASSERT_EQ(ray.size(), 1u);
    EXPECT_EQ(ray[0].collider->gameObject().name(), "Wall");
    const auto hits = s.world.SphereCastAll(from, 0.6f, Vector3::forward, 20.0f, LayerMask::Everything());
    // Two hits and no ground: the sphere travels at y 1 and reaches down only to y 0.4.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Pole");
    EXPECT_NE(hits[0].rigidbody.Get(), nullptr);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Wall");
    // The wall stops the sphere's centre one radius short of its face, facing back along the cast.
    EXPECT_NEAR(hits[1].distance, 9.5f - 0.6f, 0.02f);
    // The point lies on the wall's face, while distance tells how far the sphere's centre
    // travelled, so the two differ by the radius.
    EXPECT_NEAR(hits[1].point.z, 9.5f, 0.02f);
    EXPECT_LT(hits[1].normal.z, -0.99f);
    // A short cast stops before the wall; a masked one sees nothing on other layers.
    EXPECT_EQ(s.world.SphereCastAll(from, 0.6f, Vector3::forward, 8.0f, LayerMask::Everything()).size(), 1u);
    // Pole, wall and ground all stayed off the car layer, so the same cast comes back empty. A
    // zero direction does too, as with rays.
    EXPECT_TRUE(s.world.SphereCastAll(from, 0.6f, Vector3::forward, 20.0f, LayerMask::FromLayer(kCarLayer)).empty());
    EXPECT_TRUE(s.world.SphereCastAll(from, 0.6f, Vector3::zero, 20.0f).empty());
}

}  // namespace
}  // namespace smk
