// Contacts: collision and trigger calls, once per pair per step, delivered after the step to both
// sides, with relative velocity and contact points; objects made and destroyed inside the calls.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"

namespace smk {
namespace {

using namespace physics_test;
using Journal = std::vector<ContactLog::Entry>;

// Drops, throws and overlaps objects, then checks which collision and trigger calls reached them.
// Listen puts a ContactLog on an object, and the log writes its calls into a shared Journal under
// the given tag, as in "ball.CollisionEnter"; CountCalls and the loops look entries up by that
// string. The Journal is declared outside the block that holds the Scene because the logs write to
// it and it must outlive them, and most final checks run once the Scene is gone. Some tests also
// hang code on onCollisionEnter to change the world in the middle of a call.
ContactLog* Listen(GameObject* g, Journal& j, const std::string& tag) { return g->AddComponent<ContactLog>(j, tag); }

struct TriggerCase {
    const char* name;
    bool triggerMoves;  // the trigger rides a rigidbody past a static box, instead of a ball passing a static trigger
    bool sphereTrigger;
};

class TriggerPass : public ::testing::TestWithParam<TriggerCase> {};

// Runs one pass in which either the trigger or the other object moves. Both sides must hear the
// same single enter and exit, whichever of them owns the rigidbody.
TEST_P(TriggerPass, ReportsEnterOnceAndExitOnce) {
    const TriggerCase& c = GetParam();
    Journal j;
    {
        Scene s;
        GameObject* zone = s.engine.CreateObject("Zone");
        GameObject* other = nullptr;
        Collider* trigger = nullptr;
        // Radius 1 and a box of side 2 reach equally far along x, so the same speeds and run time
        // suit both shapes.
        if (c.sphereTrigger) {
            auto* sphere = zone->AddComponent<SphereCollider>();
            sphere->SetRadius(1.0f);
            trigger = sphere;
        } else {
            auto* box = zone->AddComponent<BoxCollider>();
            box->SetSize({2.0f, 2.0f, 2.0f});
            trigger = box;
        }
        trigger->SetTrigger(true);
        if (c.triggerMoves) {
            zone->transform().SetPosition({-5.0f, 5.0f, 0.0f});
            Rigidbody* rb = zone->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetVelocity({5.0f, 0.0f, 0.0f});
            other = s.StaticBox({0.0f, 5.0f, 0.0f}, Vector3::one, "Crate");
        } else {
            zone->transform().SetPosition({0.0f, 5.0f, 0.0f});
            Rigidbody* ball = s.Ball({-5.0f, 5.0f, 0.0f}, 0.5f, 1.0f, "Crate");
            ball->SetUseGravity(false);
            ball->SetVelocity({5.0f, 0.0f, 0.0f});
            other = &ball->gameObject();
        }
        Listen(zone, j, "zone");
        Listen(other, j, "crate");
        // The centres start 5 m apart and close at 5 m/s. Half widths of 1 and 0.5 overlap from
        // 3.5 m to 6.5 m of travel, that is from 0.7 s to 1.3 s, so the run ends well after the
        // exit.
        s.Seconds(2.5);
    }
    EXPECT_EQ(CountCalls(j, "zone.TriggerEnter"), 1);
    EXPECT_EQ(CountCalls(j, "zone.TriggerExit"), 1);
    EXPECT_EQ(CountCalls(j, "crate.TriggerEnter"), 1);
    EXPECT_EQ(CountCalls(j, "crate.TriggerExit"), 1);
    EXPECT_GT(CountCalls(j, "zone.TriggerStay"), 0);
    EXPECT_EQ(CountCalls(j, "zone.CollisionEnter") + CountCalls(j, "crate.CollisionEnter"), 0);
    // rfind with position 0 is a starts-with test. Entries logged by the zone must name the crate,
    // and the crate's must name the zone.
    for (const auto& e : j) EXPECT_EQ(e.other, e.call.rfind("zone", 0) == 0 ? "Crate" : "Zone");
    // Enter comes before exit.
    auto at = [&j](const std::string& call) {
        for (size_t i = 0; i < j.size(); ++i)
            if (j[i].call == call) return i;
        // The size stands for "not found". A missing exit would therefore still compare as later
        // than the enter; the counts above are what catch that.
        return j.size();
    };
    EXPECT_LT(at("zone.TriggerEnter"), at("zone.TriggerExit"));
}

INSTANTIATE_TEST_SUITE_P(Triggers, TriggerPass,
                         ::testing::Values(TriggerCase{"BallThroughBoxZone", false, false},
                                           TriggerCase{"BallThroughSphereZone", false, true},
                                           TriggerCase{"RidingZonePastCrate", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A different type from the DropCase in the rigid body tests. The unnamed namespaces keep the two
// apart, so they can be linked into one program.
struct DropCase {
    const char* name;
    float height;  // of the ball's bottom above the ground
};

class ImpactSpeed : public ::testing::TestWithParam<DropCase> {};

TEST_P(ImpactSpeed, CollisionReportsTheRelativeSpeedWithinFivePercent) {
    Journal j;
    constexpr float kRadius = 0.5f;
    {
        Scene s;
        Listen(s.Ground(), j, "ground");
        // The centre starts one radius above the drop height, so the ball's bottom falls exactly
        // that height before it touches.
        Rigidbody* ball = s.Ball({0.0f, GetParam().height + kRadius, 0.0f}, kRadius, 2.0f, "Ball");
        Listen(&ball->gameObject(), j, "ball");
        // The longest drop, 20 m, takes about 2 s at Earth gravity, so the ball lands within the
        // run in each case.
        s.Seconds(3.0);
    }
    // Impact speed from v² = 2·g·h: with g = 9.81, a drop of 5 m gives about 9.9 m/s. The five
    // percent allows for contact being found at whole steps, not at the exact moment of touching.
    const float expected = std::sqrt(2.0f * kGravity * GetParam().height);
    // Points into the journal. This is sound because the Scene has ended and nothing appends any
    // more; a growing vector could move its entries.
    const ContactLog::Entry* ball = nullptr;
    const ContactLog::Entry* ground = nullptr;
    for (const auto& e : j) {
        // Keeps only the first enter, since a later one after a bounce would carry a lower speed.
        if (e.call == "ball.CollisionEnter" && !ball) ball = &e;
        if (e.call == "ground.CollisionEnter" && !ground) ground = &e;
    }
    // Stops the test here if either side heard nothing, before the pointers are used below.
    ASSERT_TRUE(ball && ground);
    EXPECT_NEAR(ball->relativeVelocity.Magnitude(), expected, 0.05f * expected);
    // The ground comes up at the ball; the ball comes down at the ground.
    EXPECT_GT(ball->relativeVelocity.y, 0.0f);
    // Relative velocity is the other side's minus one's own, so both sides hold the same
    // measurement with opposite signs. For the ball it is 0 - (-v), which points up.
    EXPECT_EQ(ground->relativeVelocity, -ball->relativeVelocity);
    EXPECT_EQ(ball->other, "Ground");
    EXPECT_EQ(ground->other, "Ball");
    ASSERT_GT(ball->contactCount, 0);
    // The normal points towards the object that receives the call: up for the ball, down for the
    // ground.
    EXPECT_GT(ball->firstNormal.y, 0.99f);
    EXPECT_LT(ground->firstNormal.y, -0.99f);
    // The ground stopped the ball: an upward impulse of about its momentum.
    EXPECT_GT(ball->impulse.y, 0.5f * 2.0f * expected);
}

INSTANTIATE_TEST_SUITE_P(Heights, ImpactSpeed,
                         ::testing::Values(DropCase{"OneMetre", 1.0f}, DropCase{"FiveMetres", 5.0f},
                                           DropCase{"TwentyMetres", 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, SideImpactReportsTheClosingSpeedOfBothBodies) {
    Journal j;
    {
        Scene s;
        Rigidbody* a = s.Box({-4.0f, 5.0f, 0.0f}, Vector3::one, 1.0f, "A");
        Rigidbody* b = s.Box({4.0f, 5.0f, 0.0f}, Vector3::one, 1.0f, "B");
        for (Rigidbody* rb : {a, b}) rb->SetUseGravity(false);
        a->SetVelocity({6.0f, 0.0f, 0.0f});
        b->SetVelocity({-4.0f, 0.0f, 0.0f});
        Listen(&a->gameObject(), j, "a");
        // The facing sides start 7 m apart and close at 10 m/s, so the boxes meet after about 0.7
        // s.
        s.Seconds(1.5);
    }
    ASSERT_EQ(CountCalls(j, "a.CollisionEnter"), 1);
    for (const auto& e : j) {
        if (e.call != "a.CollisionEnter") continue;
        // Seen from A this is B's velocity minus A's: -4 - 6 = -10. Using only one body's speed
        // would give 6 or 4.
        EXPECT_NEAR(e.relativeVelocity.x, -10.0f, 0.5f);
        EXPECT_LT(e.firstNormal.x, -0.99f);
    }
}

TEST(Contacts, EnterOnceStayWhileTouchingThenExitOnce) {
    Journal j;
    {
        Scene s;
        s.Ground();
        // Starts 0.1 m above its resting height, so the enter comes from a real landing and not
        // from beginning in contact.
        Rigidbody* box = s.Box({0.0f, 0.6f, 0.0f});
        Listen(&box->gameObject(), j, "box");
        s.Seconds(2.0);
        EXPECT_EQ(CountCalls(j, "box.CollisionEnter"), 1);
        // A loose lower bound: stay calls come per step while the box is awake and touching, so
        // their exact number depends on the step rate and on when sleep sets in.
        EXPECT_GT(CountCalls(j, "box.CollisionStay"), 50);
        EXPECT_EQ(CountCalls(j, "box.CollisionExit"), 0);
        // Teleporting breaks the contact without any physical separation, so the steps that follow
        // have to notice the pair is gone and report the exit.
        box->transform().SetPosition({0.0f, 10.0f, 0.0f});
        s.Steps(2);
        EXPECT_EQ(CountCalls(j, "box.CollisionExit"), 1);
    }
}

TEST(Contacts, SleepingPairsGoOnWithoutStayCalls) {
    Journal j;
    {
        Scene s;
        s.Ground();
        Rigidbody* box = s.Box({0.0f, 0.5f, 0.0f});
        Listen(&box->gameObject(), j, "box");
        s.Seconds(5.0);
        ASSERT_TRUE(box->IsSleeping());
        // Taken once the box sleeps. The count must then stand still for a second and rise again
        // after waking.
        const int staysBefore = CountCalls(j, "box.CollisionStay");
        s.Seconds(1.0);
        EXPECT_EQ(CountCalls(j, "box.CollisionStay"), staysBefore);
        box->WakeUp();
        s.Steps(3);
        EXPECT_GT(CountCalls(j, "box.CollisionStay"), staysBefore);
    }
    // Counted over the whole run: falling asleep must not end the pair, and waking must not begin
    // it anew. The Scene has also been torn down by now, and that must not add an exit either.
    EXPECT_EQ(CountCalls(j, "box.CollisionEnter"), 1);
    EXPECT_EQ(CountCalls(j, "box.CollisionExit"), 0);
}

// Four ways to remove one side of a pair from inside its own call: at once or deferred, and the
// caller itself or what it hit.
struct DestroyCase {
    const char* name;
    bool immediate;
    bool destroyOther;
};

class DestroyInCallback : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyInCallback, IsSafeAndEndsTheCalls) {
    const DestroyCase& c = GetParam();
    Journal j;
    {
        Scene s;
        // The ball enters the world first, so its side of the pair is called first.
        Rigidbody* ball = s.Ball({0.0f, 2.0f, 0.0f});
        GameObject* ground = s.Ground();
        Listen(ground, j, "ground");
        ContactLog* log = Listen(&ball->gameObject(), j, "ball");
        // Runs inside the contact delivery, while the ground's side of the same pair may still be
        // waiting for its call.
        log->onCollisionEnter = [&c](ContactLog& self, const Collision& hit) {
            GameObject* victim = c.destroyOther ? hit.gameObject.Get() : &self.gameObject();
            if (c.immediate) {
                self.engine().DestroyImmediate(victim);
            } else {
                self.engine().Destroy(victim);
            }
        };
        // Made before the run, while both objects still exist. It turns false once its object is
        // destroyed, where a raw pointer would just dangle.
        Ref<GameObject> gone = c.destroyOther ? Ref<GameObject>(ground) : Ref<GameObject>(&ball->gameObject());
        s.Seconds(2.0);
        EXPECT_FALSE(gone);
        // Only the ball has a rigidbody. One is left when the ground was the victim, none when the
        // ball was.
        EXPECT_EQ(s.world.rigidbodies().size(), c.destroyOther ? 1u : 0u);
        // Whatever is left goes on: a new ball still lands somewhere or falls.
        Rigidbody* next = s.Ball({5.0f, 2.0f, 0.0f}, 0.5f, 1.0f, "Next");
        s.Seconds(1.0);
        EXPECT_LT(next->transform().position().y, 2.0f);
    }
    EXPECT_EQ(CountCalls(j, "ball.CollisionEnter"), 1);
    // Holds for the deferred cases too: the victim is gone before another step could report a
    // stay, and being destroyed does not count as an exit.
    EXPECT_EQ(CountCalls(j, "ball.CollisionStay") + CountCalls(j, "ball.CollisionExit"), 0);
    // The pair is dropped once either side is gone; a deferred destroy keeps both until the frame ends.
    int groundHeardBall = 0;
    // The name check matters: where the ground survives, the ball called "Next" lands on it as
    // well and adds an enter of its own.
    for (const auto& e : j) groundHeardBall += (e.call == "ground.CollisionEnter" && e.other == "Ball") ? 1 : 0;
    EXPECT_EQ(groundHeardBall, c.immediate ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyInCallback,
                         ::testing::Values(DestroyCase{"DeferredSelf", false, false},
                                           DestroyCase{"ImmediateSelf", true, false},
                                           DestroyCase{"DeferredOther", false, true},
                                           DestroyCase{"ImmediateOther", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, ObjectsCreatedInACallbackTakePart) {
    Journal j;
    {
        Scene s;
        s.Ground();
        Rigidbody* ball = s.Ball({0.0f, 1.0f, 0.0f});
        ContactLog* log = Listen(&ball->gameObject(), j, "ball");
        // Builds a complete object during delivery, clear of the first ball at x = 3. The log
        // captures the journal by reference, which works because the journal outlives the Scene.
        log->onCollisionEnter = [&j](ContactLog& self, const Collision&) {
            GameObject* g = self.engine().CreateObject("Spawned");
            g->transform().SetPosition({3.0f, 2.0f, 0.0f});
            g->AddComponent<SphereCollider>();
            g->AddComponent<Rigidbody>();
            g->AddComponent<ContactLog>(j, "spawned");
        };
        s.Seconds(2.0);
        GameObject* spawned = s.engine.Find("Spawned");
        ASSERT_NE(spawned, nullptr);
        // Resting at its radius shows that the new sphere was simulated and collided like any
        // other, and did not just exist.
        EXPECT_NEAR(spawned->transform().position().y, 0.5f, 0.02f);
    }
    // Also depends on the first ball entering only once, because a second enter would spawn
    // another sphere under the same tag.
    EXPECT_EQ(CountCalls(j, "spawned.CollisionEnter"), 1);
}

TEST(Contacts, DeactivatedInACallbackStopsTheOtherSide) {
    Journal j;
    {
        Scene s;
        Rigidbody* ball = s.Ball({0.0f, 1.0f, 0.0f});  // first in the world, so called first
        Listen(s.Ground(), j, "ground");
        ContactLog* log = Listen(&ball->gameObject(), j, "ball");
        // Switches the object off before the ground has been called for this pair.
        log->onCollisionEnter = [](ContactLog& self, const Collision&) { self.gameObject().SetActive(false); };
        s.Seconds(1.0);
        EXPECT_FALSE(ball->gameObject().activeSelf());
        // Inactive, the ball has left the world: a ray finds only the ground.
        auto hit = s.world.Raycast({0.0f, 5.0f, 0.0f}, Vector3::down);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), "Ground");
    }
    EXPECT_EQ(CountCalls(j, "ball.CollisionEnter"), 1);
    // Deactivation takes effect at once, so the ground's turn is skipped, just as when the ball is
    // destroyed immediately.
    EXPECT_EQ(CountCalls(j, "ground.CollisionEnter"), 0);
}

TEST(Contacts, ChildColliderReportsToItsObjectAndTheRigidbodyObject) {
    Journal j;
    {
        Scene s;
        s.Ground();
        GameObject* car = s.engine.CreateObject("Car");
        car->transform().SetPosition({0.0f, 2.0f, 0.0f});
        GameObject* shell = s.engine.CreateObject("Shell", car);
        // The only collider is on the child and the only rigidbody on the parent, so neither
        // object could produce the contact alone. Both must hear of it.
        shell->AddComponent<BoxCollider>()->SetSize({2.0f, 0.5f, 4.0f});
        car->AddComponent<Rigidbody>();
        Listen(car, j, "car");
        Listen(shell, j, "shell");
        s.Seconds(2.0);
    }
    // One enter per listener, although a flat box can touch the ground at several points: contacts
    // are counted by pair, not by point.
    EXPECT_EQ(CountCalls(j, "car.CollisionEnter"), 1);
    EXPECT_EQ(CountCalls(j, "shell.CollisionEnter"), 1);
}

TEST(Contacts, ABodysOwnTriggerIgnoresTheBodyButSeesTheWorld) {
    Journal j;
    {
        Scene s;
        GameObject* car = s.engine.CreateObject("Car");
        car->transform().SetPosition({-6.0f, 5.0f, 0.0f});
        car->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
        GameObject* sensor = s.engine.CreateObject("Sensor", car);
        auto* field = sensor->AddComponent<SphereCollider>();
        field->SetRadius(3.0f);  // wraps the car's own box
        field->SetTrigger(true);
        Rigidbody* rb = car->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({6.0f, 0.0f, 0.0f});
        // The cone spans z from 2.5 to 3.5, while the car's box reaches only z = 2. At z = 2.5 a
        // field of radius 3 is about 1.66 m wide to each side, so it overlaps the cone while the
        // car is within about 2.2 m of x = 0, then leaves it.
        s.StaticBox({0.0f, 5.0f, 3.0f}, Vector3::one, "Cone");  // within the field, clear of the box
        Listen(sensor, j, "sensor");
        s.Seconds(2.5);
        // The sensor has no rigidbody of its own; its collider belongs to the one on the parent.
        // That shared owner is what separates the car's box from the cone.
        EXPECT_EQ(field->attachedRigidbody(), rb);
    }
    EXPECT_EQ(CountCalls(j, "sensor.TriggerEnter"), 1);
    EXPECT_EQ(CountCalls(j, "sensor.TriggerExit"), 1);
    // An entry naming "Car" would mean the field had reacted to the box it surrounds.
    for (const auto& e : j) EXPECT_EQ(e.other, "Cone");
}

TEST(Contacts, IgnoredLayersPassThroughEachOther) {
    Journal j;
    {
        Scene s;
        constexpr int kCars = 8;
        constexpr int kGhostRoad = 9;
        s.world.layers().SetLayerName(kCars, "Cars");
        s.world.layers().SetLayerName(kGhostRoad, "GhostRoad");
        s.world.IgnoreLayerCollision(kCars, kGhostRoad);
        GameObject* road = s.Ground();
        // Set before the first step, as is the ball's layer below, so the pair is never tested
        // under the layers the objects were created with.
        road->SetLayer(kGhostRoad);
        Rigidbody* ball = s.Ball({0.0f, 1.0f, 0.0f});
        ball->gameObject().SetLayer(kCars);
        Listen(&ball->gameObject(), j, "ball");
        s.Seconds(1.0);
        // Resting on the ground would leave the centre at 0.5, so anything below -1 means the ball
        // went through.
        EXPECT_LT(ball->transform().position().y, -1.0f);
        // Colliding again, a second ball lands.
        s.world.IgnoreLayerCollision(kCars, kGhostRoad, false);
        Rigidbody* second = s.Ball({5.0f, 1.0f, 0.0f});
        second->gameObject().SetLayer(kCars);
        s.Seconds(1.0);
        EXPECT_NEAR(second->transform().position().y, 0.5f, 0.02f);
    }
    // Covers both halves of the test: the first ball must stay silent even after the two layers
    // collide again.
    EXPECT_EQ(CountCalls(j, "ball.CollisionEnter"), 0);
}

TEST(Contacts, KinematicAgainstStaticGivesNoCalls) {
    Journal j;
    {
        Scene s;
        Listen(s.Ground(), j, "ground");
        // Sunk 0.1 m into the ground on purpose. The two overlap for the whole second, so the
        // empty journal cannot be put down to their never meeting.
        Rigidbody* lift = s.Box({0.0f, 0.4f, 0.0f});
        lift->SetKinematic(true);
        Listen(&lift->gameObject(), j, "lift");
        s.Seconds(1.0);
    }
    EXPECT_TRUE(j.empty());
}

TEST(Contacts, OtherCollidersMaterialIsReadableAndBouncinessBounces) {
    Journal j;
    float liveliest = 0.0f;
    float dullest = 0.0f;
    {
        Scene s;
        auto asphalt = std::make_shared<PhysicsMaterial>("Asphalt");
        s.Ground()->GetComponent<BoxCollider>()->SetSharedMaterial(asphalt);
        Rigidbody* lively = s.Ball({0.0f, 3.0f, 0.0f}, 0.5f, 1.0f, "Lively");
        auto rubber = std::make_shared<PhysicsMaterial>("Rubber", 0.6f, 0.6f, 1.0f);
        // Maximum uses the larger of the two surfaces' values, so the ball's 1.0 applies whatever
        // the asphalt holds. Averaging would let the ground deaden the bounce.
        rubber->SetBounceCombine(PhysicsMaterialCombine::Maximum);
        lively->GetComponent<SphereCollider>()->SetSharedMaterial(rubber);
        // The control: same size, mass and height but no special material, and 4 m away so that
        // the balls cannot touch.
        Rigidbody* dull = s.Ball({4.0f, 3.0f, 0.0f}, 0.5f, 1.0f, "Dull");
        Listen(&lively->gameObject(), j, "lively");
        for (int i = 0; i < 3 * kStepsPerSecond; ++i) {
            s.Steps(1);
            // Skips the first second, because both balls start at 3 m and that height would be
            // taken as their peak. The fall of 2.5 m takes about 0.7 s, so what is recorded comes
            // after the first landing.
            if (i > kStepsPerSecond) {
                liveliest = std::max(liveliest, lively->transform().position().y);
                dullest = std::max(dullest, dull->transform().position().y);
            }
        }
    }
    ASSERT_FALSE(j.empty());
    // Only the lively ball has a log, so the first entry is its landing. The check above guards
    // front(), which is undefined on an empty vector.
    EXPECT_EQ(j.front().otherMaterial, "Asphalt");
    EXPECT_GT(liveliest, 2.0f);
    // The resting height is 0.5, which leaves the dull ball a rebound of at most 0.1 m.
    EXPECT_LT(dullest, 0.6f);
}

}  // namespace
}  // namespace smk
