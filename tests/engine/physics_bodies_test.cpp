// Rigid bodies: resting, forces, explosions, kinematic switching, poses and centre of mass.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"

namespace smk {
namespace {

using namespace physics_test;

// Steps a physics world through short scripted scenes and compares what a Rigidbody then reports
// with closed-form values or with a second run. A test builds a fresh Scene, directly or through
// RunFreeze, adds bodies, advances time with Steps or Seconds and reads velocity and pose back, so
// no state passes from one test to the next. Two suites are table-driven: DropOnGround pairs
// shapes with box or mesh ground, and ForceModes pairs each listed mode with a formula. Tests that
// need one effect alone switch gravity off first, since otherwise it would enter the numbers from
// the first step.
constexpr float kRestTolerance = 0.02f;  // metres: Bullet's contact margin plus its settling

struct DropCase {
    // Becomes the test's suffix through the lambda at the instantiation, so it has to be unique in
    // the table and hold only characters gtest accepts in a test name.
    const char* name;
    bool meshGround;
    int shape;  // 0 box, 1 sphere, 2 capsule, 3 convex hull
};

class DropOnGround : public ::testing::TestWithParam<DropCase> {};

// The start point is off the origin on x and z, so sideways drift, or a pose reset to zero, shows
// up in the last position checks.
TEST_P(DropOnGround, ComesToRestOnTheGround) {
    const DropCase& c = GetParam();
    Scene s;
    if (c.meshGround) {
        s.MeshGround();
    } else {
        s.Ground();
    }
    GameObject* g = s.engine.CreateObject("Dropped");
    g->transform().SetPosition({1.0f, 4.0f, -2.0f});
    // Height of the object's centre above the ground's surface at y = 0 once it rests. The unit
    // shapes give 0.5; the lying capsule replaces it with its radius, 0.4.
    float halfHeight = 0.5f;
    switch (c.shape) {
        case 0: g->AddComponent<BoxCollider>(); break;
        case 1: g->AddComponent<SphereCollider>(); break;
        case 2: {
            auto* cap = g->AddComponent<CapsuleCollider>();
            cap->SetHeight(1.5f);
            cap->SetRadius(0.4f);
            cap->SetDirection(CapsuleCollider::Axis::X);  // lies on its side, so it cannot topple
            halfHeight = 0.4f;
            break;
        }
        // Shape 3 lands here, as would any other value. The mesh is made convex before the
        // Rigidbody is added, because Bullet's triangle-mesh shapes are meant for static geometry
        // and a falling body needs a hull.
        default: {
            auto* hull = g->AddComponent<MeshCollider>();
            hull->SetSharedMesh(UnitCube());
            hull->SetConvex(true);
            break;
        }
    }
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    // Falling 3.5 m takes under a second at Earth gravity. The remaining time is for settling and
    // for sleep, which Bullet grants only after a body has stayed slow for a while.
    s.Seconds(5.0);
    EXPECT_NEAR(g->transform().position().y, halfHeight, kRestTolerance);
    EXPECT_NEAR(g->transform().position().x, 1.0f, kRestTolerance);
    EXPECT_NEAR(g->transform().position().z, -2.0f, kRestTolerance);
    EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
    // The object reads what the body holds.
    EXPECT_EQ(rb->position(), g->transform().position());
}

INSTANTIATE_TEST_SUITE_P(Shapes, DropOnGround,
                         ::testing::Values(DropCase{"BoxOnBox", false, 0}, DropCase{"BoxOnMesh", true, 0},
                                           DropCase{"SphereOnBox", false, 1}, DropCase{"SphereOnMesh", true, 1},
                                           DropCase{"CapsuleOnMesh", true, 2}, DropCase{"HullOnMesh", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, FallsFreelyUnderGravity) {
    Scene s;
    Rigidbody* rb = s.Box({0.0f, 100.0f, 0.0f});
    const int steps = kStepsPerSecond;
    s.Steps(steps);
    const float t = static_cast<float>(steps) * static_cast<float>(kStep);
    // Under constant gravity the stepped velocity matches g·t apart from rounding, so this
    // tolerance can be tighter than the one for position.
    EXPECT_NEAR(rb->velocity().y, -kGravity * t, 1e-3f);
    // Semi-implicit Euler: each step adds the new velocity, so the drop is g·dt²·n(n+1)/2.
    const float drop = kGravity * static_cast<float>(kStep * kStep) * steps * (steps + 1) * 0.5f;
    // Two steps show the sum: the velocities are g·dt and 2·g·dt, so the drop is 3·g·dt², and
    // n(n+1)/2 with n = 2 is 3. The textbook g·t²/2 would give only 2·g·dt².
    EXPECT_NEAR(rb->transform().position().y, 100.0f - drop, 1e-2f);
}

// One row per mode. The formula is a plain function pointer, so the lambdas in the table cannot
// capture anything and receive force, mass and step as arguments.
struct ForceCase {
    const char* name;
    ForceMode mode;
    // Expected velocity change of a body of mass m from an argument f over one step dt.
    float (*expected)(float f, float m, float dt);
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    Scene s;
    // A mass other than 1 is what tells the modes apart. With 4 and 2.5, Impulse gives 1.6 and
    // VelocityChange gives 4; at mass 1 both would give 4, and Force would equal Acceleration.
    constexpr float kMass = 2.5f;
    constexpr float kArg = 4.0f;
    Rigidbody* rb = s.Box({0.0f, 10.0f, 0.0f}, Vector3::one, kMass);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    s.Steps(1);
    rb->AddForce({kArg, 0.0f, 0.0f}, c.mode);
    s.Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected(kArg, kMass, static_cast<float>(kStep)), 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    // Forces last one step only; impulses and velocity changes happen once.
    s.Steps(3);
    // The expected value is the same as after the first step. A force left in the accumulator
    // would have acted for four steps by now and given four times the change.
    EXPECT_NEAR(rb->velocity().x, c.expected(kArg, kMass, static_cast<float>(kStep)), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, [](float f, float m, float dt) { return f / m * dt; }},
                      ForceCase{"Acceleration", ForceMode::Acceleration, [](float f, float, float dt) { return f * dt; }},
                      ForceCase{"Impulse", ForceMode::Impulse, [](float f, float m, float) { return f / m; }},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, [](float f, float, float) { return f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ForceAtPositionSpinsTheBodyByTheLeverArm) {
    Scene s;
    Rigidbody* rb = s.Box({0.0f, 10.0f, 0.0f});
    rb->SetUseGravity(false);
    s.Steps(1);
    // Pushing +z at a point to the right (+x): the turn is about the lever arm cross the force.
    const Vector3 arm{0.5f, 0.0f, 0.0f};
    const Vector3 push{0.0f, 0.0f, 3.0f};
    // No step runs between this push and the checks, so they rely on an impulse changing linear
    // and angular velocity at once.
    rb->AddForceAtPosition(push, rb->worldCenterOfMass() + arm, ForceMode::Impulse);
    // (0.5, 0, 0) × (0, 0, 3) is (0, -1.5, 0), so the turn is about -y. That is a principal axis
    // of the box, which is why the angular velocity is parallel to the torque.
    const Vector3 axis = Vector3::Cross(arm, push).Normalized();
    EXPECT_GT(Vector3::Dot(rb->angularVelocity().Normalized(), axis), 0.999f);
    EXPECT_NEAR(rb->velocity().z, push.z / rb->mass(), 1e-5f);
    // The side pushed moves faster than the centre, the far side slower.
    EXPECT_GT(rb->GetPointVelocity(rb->worldCenterOfMass() + arm).z, rb->velocity().z);
    // A point moves at v + ω × r. With ω = (0, -w, 0) and r = (0.5, 0, 0) the second term is
    // +0.5·w along z, and it changes sign on the far side.
    EXPECT_LT(rb->GetPointVelocity(rb->worldCenterOfMass() - arm).z, rb->velocity().z);
}

// Expected speeds for distances 1, 3, 5 and 8 are about 8.33, 5, 1.67 and 0. The formula does not
// divide by mass, so it holds only while the boxes have a mass of 1.
TEST(Rigidbody, ExplosionPushesAwayWithLinearFalloff) {
    Scene s;
    const Vector3 origin{0.0f, 5.0f, 0.0f};
    constexpr float kRadius = 6.0f;
    constexpr float kForce = 10.0f;
    const float halfSide = 0.5f;
    const float distances[] = {1.0f, 3.0f, 5.0f, 8.0f};
    std::vector<Rigidbody*> bodies;
    for (float d : distances) {
        // The falloff is measured to the nearest face, not the centre, so the centre goes half a
        // side further out. The boxes end up at x = 1.5, 3.5, 5.5 and 8.5 and do not touch each
        // other.
        bodies.push_back(s.Box(origin + Vector3{d + halfSide, 0.0f, 0.0f}));
        bodies.back()->SetUseGravity(false);
    }
    // Despite its name this box sits beside the origin on +z, at the same height. Any upward speed
    // it gains therefore comes from the modifier and not from its position.
    Rigidbody* above = s.Box(origin + Vector3{0.0f, 0.0f, 2.0f + halfSide});
    above->SetUseGravity(false);
    s.Steps(1);
    for (Rigidbody* rb : bodies) rb->AddExplosionForce(kForce, origin, kRadius, 0.0f, ForceMode::Impulse);
    above->AddExplosionForce(kForce, origin, kRadius, 1.0f, ForceMode::Impulse);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const float d = distances[i];
        // The nearest face of each unit box is `d` from the origin (within Bullet's small margin).
        const float expected = d > kRadius ? 0.0f : kForce * (1.0f - d / kRadius);
        EXPECT_NEAR(bodies[i]->velocity().x, expected, 0.05f) << "at " << d;
        EXPECT_NEAR(bodies[i]->velocity().z, 0.0f, 1e-6f);
        if (i > 0) {
            EXPECT_LT(bodies[i]->velocity().x, bodies[i - 1]->velocity().x + 1e-6f);
        }
    }
    // The upwards modifier lifts the push.
    EXPECT_GT(above->velocity().z, 0.0f);
    EXPECT_GT(above->velocity().y, 0.0f);
}

// A sliding box is stopped by the caller, once through a kinematic switch (the race grid's freeze) and
// once by zeroing its velocities only; both must go on identically.
struct FreezeRun {
    Vector3 position;
    Vector3 velocity;
    // Both pointers serve as addresses to compare. The Scene is local to RunFreeze and has ended
    // by the time the caller sees them, so they must not be dereferenced.
    const btRigidBody* bodyBefore = nullptr;
    const btRigidBody* bodyAfter = nullptr;
    // Starts away from zero, so a run that failed to fill it in could not pass the check for zero
    // velocity.
    Vector3 velocityRightAfter{1.0f, 1.0f, 1.0f};
};

// Both runs follow the same steps and differ only in the two SetKinematic calls. Keep it so: the
// caller compares the results exactly, which leaves no room for another difference between the
// runs.
FreezeRun RunFreeze(bool throughKinematic) {
    Scene s;
    s.Ground();
    Rigidbody* rb = s.Box({0.0f, 0.5f, 0.0f});
    s.Seconds(1.0);
    rb->SetVelocity({12.0f, 0.0f, 3.0f});
    rb->SetAngularVelocity({0.0f, 2.0f, 0.0f});
    s.Steps(5);
    FreezeRun r;
    r.bodyBefore = &rb->body();
    if (throughKinematic) rb->SetKinematic(true);
    // In the kinematic run these zeros are set while the body is kinematic, so they must survive
    // the switch back. If the old velocity were restored instead, the box would slide on at 12
    // m/s.
    rb->SetVelocity(Vector3::zero);
    rb->SetAngularVelocity(Vector3::zero);
    if (throughKinematic) rb->SetKinematic(false);
    r.bodyAfter = &rb->body();
    r.velocityRightAfter = rb->velocity();
    s.Steps(10);
    r.position = rb->transform().position();
    r.velocity = rb->velocity();
    return r;
}

TEST(Rigidbody, KinematicOnAndOffKeepsTheBodyAndTheVelocitySet) {
    const FreezeRun frozen = RunFreeze(true);
    const FreezeRun zeroed = RunFreeze(false);
    // The same address before and after means the switch altered the existing body and did not
    // build a new one.
    EXPECT_EQ(frozen.bodyAfter, frozen.bodyBefore);
    EXPECT_EQ(frozen.velocityRightAfter, Vector3::zero);
    EXPECT_EQ(frozen.position, zeroed.position);
    EXPECT_EQ(frozen.velocity, zeroed.velocity);
    EXPECT_LT(frozen.velocity.Magnitude(), 0.05f);
}

TEST(Rigidbody, KinematicSwitchInTheAirKeepsTheVelocitySet) {
    Scene s;
    Rigidbody* rb = s.Box({0.0f, 50.0f, 0.0f});
    rb->SetVelocity({5.0f, 0.0f, 0.0f});
    s.Steps(3);
    rb->SetKinematic(true);
    s.Steps(3);  // held by its transform meanwhile
    const Vector3 held = rb->transform().position();
    s.Steps(2);
    EXPECT_EQ(rb->transform().position(), held);
    // Set while still kinematic. After the switch this value has to apply, not the 5 m/s along x
    // from before the body was held.
    rb->SetVelocity({0.0f, 0.0f, 2.0f});
    rb->SetKinematic(false);
    s.Steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-6f);
    // Exactly one step's worth of gravity: the steps spent held must not build up any falling
    // speed.
    EXPECT_NEAR(rb->velocity().y, -kGravity * static_cast<float>(kStep), 1e-5f);
}

TEST(Rigidbody, KinematicBodyHoldsStillAndIsNotPushed) {
    Scene s;
    Rigidbody* wall = s.Box({0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, "Wall");
    wall->SetKinematic(true);
    Rigidbody* ball = s.Ball({-3.0f, 5.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetVelocity({10.0f, 0.0f, 0.0f});
    s.Seconds(1.0);
    EXPECT_EQ(wall->transform().position(), (Vector3{0.0f, 5.0f, 0.0f}));
    // Unhindered, the ball would reach x = 7 in this second. The wall's near face is at x = -0.5,
    // so a centre left of -0.9 shows that it did not get through.
    EXPECT_LT(ball->transform().position().x, -0.9f);  // it bounced off or stopped at the wall
    // Dynamic again, it falls.
    wall->SetKinematic(false);
    s.Seconds(0.5);
    EXPECT_LT(wall->transform().position().y, 4.0f);
}

TEST(Rigidbody, MovePositionCarriesAKinematicBodyWithVelocity) {
    Scene s;
    Rigidbody* platform = s.Box({0.0f, 0.0f, 0.0f}, {4.0f, 0.5f, 4.0f}, 1.0f, "Platform");
    platform->SetKinematic(true);
    s.Steps(1);
    constexpr float kSpeed = 2.0f;
    for (int i = 1; i <= 10; ++i) {
        // Targets are absolute, not increments: call i asks for i·speed·dt, so the platform
        // advances speed·dt per step. Its reported velocity is then that distance divided by dt,
        // which is 2.
        platform->MovePosition({kSpeed * static_cast<float>(kStep) * static_cast<float>(i), 0.0f, 0.0f});
        s.Steps(1);
    }
    EXPECT_NEAR(platform->transform().position().x, kSpeed * 10.0f * static_cast<float>(kStep), 1e-5f);
    EXPECT_NEAR(platform->velocity().x, kSpeed, 1e-3f);
}

TEST(Rigidbody, MovingTheTransformTeleportsAndKeepsVelocity) {
    Scene s;
    Rigidbody* rb = s.Box({0.0f, 50.0f, 0.0f});
    rb->SetUseGravity(false);
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    s.Steps(2);
    rb->transform().SetPosition({100.0f, 20.0f, 7.0f});
    s.Steps(1);
    // The new pose is taken over before the step and the old velocity then adds 1·dt to x. The
    // jump itself must not be read as motion, or the velocity check below would see an enormous
    // speed.
    EXPECT_NEAR(rb->transform().position().x, 100.0f + static_cast<float>(kStep), 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 20.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
}

TEST(Rigidbody, ParentedBodyWritesItsWorldPose) {
    Scene s;
    GameObject* holder = s.engine.CreateObject("Holder");
    holder->transform().SetPosition({10.0f, 0.0f, 0.0f});
    holder->transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    GameObject* g = s.engine.CreateObject("Child", holder);
    // The offset lies on the holder's turning axis, so the 90° turn leaves it alone and the child
    // starts at world (10, 30, 0).
    g->transform().SetLocalPosition({0.0f, 30.0f, 0.0f});
    g->AddComponent<BoxCollider>();
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0.0f, 0.0f, 5.0f});  // world +z
    s.Steps(kStepsPerSecond);
    // After one second at 5 m/s only z has changed. A velocity turned by the parent would run
    // along x, and a world pose stored as a local one would shift the child by the holder's
    // offset.
    EXPECT_NEAR(g->transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(g->transform().position().z, 5.0f, 1e-3f);
    EXPECT_NEAR(g->transform().position().y, 30.0f, 1e-3f);
}

TEST(Rigidbody, CentreOfMassFollowsTheCollidersUnlessSet) {
    Scene s;
    GameObject* g = s.engine.CreateObject("Car");
    g->transform().SetPosition({0.0f, 10.0f, 0.0f});
    auto* body = g->AddComponent<BoxCollider>();
    body->SetCenter({0.0f, 0.5f, 1.0f});
    body->SetSize({2.0f, 1.0f, 4.0f});
    GameObject* child = s.engine.CreateObject("Bumper", g);
    child->transform().SetLocalPosition({0.0f, 0.5f, 3.5f});
    child->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 1.0f});
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    // No step has run yet, so the first centre of mass is read after this sync alone.
    s.world.SyncTransforms();
    // Volumes 8 and 2 at z = 1 and 3.5.
    EXPECT_NEAR(rb->centerOfMass().z, (8.0f * 1.0f + 2.0f * 3.5f) / 10.0f, 1e-3f);
    EXPECT_NEAR(rb->centerOfMass().y, 0.5f, 1e-3f);
    EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    rb->SetCenterOfMass({0.0f, -0.2f, 0.0f});
    s.Steps(1);
    EXPECT_EQ(rb->centerOfMass(), (Vector3{0.0f, -0.2f, 0.0f}));
    // The body has fallen for one step, so the comparison uses its current height. It has not
    // turned, so the local offset of -0.2 is also the world offset.
    EXPECT_NEAR(rb->worldCenterOfMass().y, g->transform().position().y - 0.2f, 1e-4f);
}

TEST(Rigidbody, ConstraintsFreezeAxes) {
    Scene s;
    Rigidbody* rb = s.Box({0.0f, 10.0f, 0.0f});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce({3.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    rb->AddTorque({0.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    s.Seconds(1.0);
    EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-5f);
    // A speed of 3 m/s for one second gives about 3 m, so the free axis still moves. Gravity stays
    // on and a torque is applied, which gives both frozen parts something to resist.
    EXPECT_GT(rb->transform().position().x, 2.5f);
    EXPECT_LT(Quaternion::Angle(rb->transform().rotation(), Quaternion::identity), 1e-3f);
}

TEST(Rigidbody, DragSlowsByTheStepFormula) {
    Scene s;
    Rigidbody* rb = s.Box({0.0f, 10.0f, 0.0f});
    rb->SetUseGravity(false);
    constexpr float kDrag = 2.0f;
    rb->SetDrag(kDrag);
    rb->SetVelocity({10.0f, 0.0f, 0.0f});
    constexpr int kSteps = 10;
    s.Steps(kSteps);
    // Each step divides the speed by 1 + dt·drag. If dt were 0.02, ten steps would leave 1 /
    // 1.04^10, about 0.676 of it. Bullet's own damping follows another curve and is clamped to 1,
    // so it could not express a drag of 2.
    const float factor = std::pow(1.0f / (1.0f + static_cast<float>(kStep) * kDrag), static_cast<float>(kSteps));
    EXPECT_NEAR(rb->velocity().x, 10.0f * factor, 1e-3f);
}

TEST(Rigidbody, SleepAndWakeUp) {
    Scene s;
    s.Ground();
    Rigidbody* rb = s.Box({0.0f, 0.5f, 0.0f});
    s.Steps(1);
    rb->Sleep();
    s.Steps(2);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    // Checked with no step in between: waking has to take effect at once.
    EXPECT_FALSE(rb->IsSleeping());
    // Far above the weight of a light box, so one step is enough to turn the net velocity upwards.
    rb->AddForce({0.0f, 500.0f, 0.0f});
    s.Steps(1);
    EXPECT_GT(rb->velocity().y, 0.0f);
}

// Without colliders there is no volume to derive a centre of mass or inertia from, yet the body
// must still join the step and take gravity.
TEST(Rigidbody, BodyWithoutCollidersStillFalls) {
    Scene s;
    GameObject* g = s.engine.CreateObject("Empty");
    g->transform().SetPosition({0.0f, 10.0f, 0.0f});
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    s.Steps(10);
    EXPECT_LT(rb->velocity().y, 0.0f);
    EXPECT_LT(g->transform().position().y, 10.0f);
}

}  // namespace
}  // namespace smk
