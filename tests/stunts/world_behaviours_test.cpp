// The small world behaviours: the ramp's one sequence at a time, the spark pool (also through a
// real collision), the per-frame mover, self-removing effects, dropping to the ground and the
// animation event relay.
#include <gtest/gtest.h>

#include <memory>
#include "../core/vehicle_setup_scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "stunts/AutoDestroyAfterSeconds.h"
#include "stunts/DestroyAfterSeconds.h"
#include "stunts/MoveObjectToGround.h"
#include "stunts/ObjectPoolingManager.h"
#include "stunts/OnAnimationEvent.h"
#include "stunts/RampEffect.h"
#include "stunts/SimpleObjectMovement.h"

namespace smk {
namespace {

using setup_test::Scene;

// Made inside a build scope so the effect wakes with its settings (not playing on its own).
ParticleSystem* Effect(Engine& e, GameObject* parent) {
    Engine::BuildScope scope(e);
    auto* ps = e.CreateObject("Burst", parent)->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    return ps;
}

// A ramp with three bursts and one sound source. systems keeps the same order as the ramp's own
// list, so systems[2] is the last burst of the sequence.
struct RampFixture {
    Scene scene;
    RampEffect* ramp = nullptr;
    AudioSource* source = nullptr;
    std::vector<ParticleSystem*> systems;
    RampFixture() {
        GameObject* g = scene.engine.CreateObject("Ramp");
        ramp = g->AddComponent<RampEffect>();
        source = g->AddComponent<AudioSource>();
        source->playOnAwake = false;
        ramp->Source = source;
        for (int i = 0; i < 3; ++i) {
            systems.push_back(Effect(scene.engine, g));
            ramp->Systems.emplace_back(systems.back());
        }
    }
    // The result is dereferenced unchecked, so the object passed in must have a BoxCollider on
    // itself or below it.
    Collider& CarCollider(GameObject* car) { return *car->GetComponentInChildren<BoxCollider>(); }
};

TEST(RampEffect, PlaysItsBurstsInTurnAndASecondCarRestartsNothing) {
    RampFixture f;
    GameObject* a = f.scene.Car("A");
    GameObject* b = f.scene.Car("B");
    f.scene.Steps(1);
    // The trigger is called directly with a car's collider, so the timing does not depend on a car
    // driving in.
    f.ramp->OnTriggerEnter(f.CarCollider(a));
    f.scene.Steps(1);
    EXPECT_TRUE(f.ramp->isDoing);
    EXPECT_TRUE(f.systems[0]->isPlaying());
    // One step into the sequence only the first burst may have begun; the last one is looked for
    // 0.26 s later.
    EXPECT_FALSE(f.systems[2]->isPlaying());
    EXPECT_GE(f.source->pitch(), RampEffect::kMinPitch);
    EXPECT_LE(f.source->pitch(), RampEffect::kMaxPitch);
    // The first sequence is still running, so the second car must leave the count at 1 and not
    // start the bursts over.
    f.ramp->OnTriggerEnter(f.CarCollider(b));
    EXPECT_EQ(f.ramp->sequences(), 1);
    f.scene.Seconds(0.26);
    EXPECT_TRUE(f.systems[2]->isPlaying());
    f.scene.Seconds(0.1);
    EXPECT_FALSE(f.ramp->isDoing);
    // Once isDoing has cleared, the same car that was ignored before sets off a second sequence.
    f.ramp->OnTriggerEnter(f.CarCollider(b));
    EXPECT_EQ(f.ramp->sequences(), 2);
}

// The crate has the same kind of collider as a car but no car behind it, so the collider alone
// must not be enough.
TEST(RampEffect, SomethingThatIsNoCarSetsNothingOff) {
    RampFixture f;
    GameObject* crate = f.scene.engine.CreateObject("Crate");
    auto* col = crate->AddComponent<BoxCollider>();
    f.ramp->OnTriggerEnter(*col);
    EXPECT_FALSE(f.ramp->isDoing);
    EXPECT_EQ(f.ramp->sequences(), 0);
}

// Builds a pool of n sparks, each with an effect below it. sparks keeps the order of the pool's
// list, so the tests can say which one should be handed out.
struct PoolFixture {
    Scene scene;
    ObjectPoolingManager* pool = nullptr;
    std::vector<GameObject*> sparks;
    explicit PoolFixture(int n) {
        GameObject* root = scene.engine.CreateObject("Pool");
        pool = root->AddComponent<ObjectPoolingManager>();
        for (int i = 0; i < n; ++i) {
            GameObject* s = scene.engine.CreateObject("Spark", root);
            Effect(scene.engine, s);
            // Hidden means free to the pool, so the sparks have to start hidden.
            s->SetActive(false);
            sparks.push_back(s);
            pool->contactSparks.emplace_back(s);
        }
    }
};

TEST(ObjectPoolingManager, HandsOutTheFirstHiddenSparkAndNoneWhenAllAreShown) {
    PoolFixture f(2);
    EXPECT_EQ(f.pool->GetAvailableContactSpark(), f.sparks[0]);
    f.sparks[0]->SetActive(true);
    EXPECT_EQ(f.pool->GetAvailableContactSpark(), f.sparks[1]);
    f.sparks[1]->SetActive(true);
    EXPECT_EQ(f.pool->GetAvailableContactSpark(), nullptr);
    // Hiding a spark is all it takes to give it back, and the search starts from the front of the
    // list again.
    f.sparks[0]->SetActive(false);
    EXPECT_EQ(f.pool->GetAvailableContactSpark(), f.sparks[0]);
}

// A car thrown at a wall: the collision shows a free spark at the contact, and with every spark of
// the pool already shown it shows none.
void CrashIntoWall(PoolFixture& f) {
    f.scene.Ground();
    GameObject* car = f.scene.Car("Crasher");
    GameObject* wall = f.scene.engine.CreateObject("Wall");
    wall->transform().SetPosition({0.0f, 1.0f, 8.0f});
    wall->AddComponent<BoxCollider>()->SetSize({10.0f, 2.0f, 1.0f});
    f.scene.Steps(1);
    for (int i = 0; i < 30; ++i) {
        // The speed is set again before each step so that nothing slows the car on its way. At 15
        // m/s and 0.02 s a step it covers 0.3 m, so 30 steps allow about 9 m. The wall's near face
        // is at 8 - 0.5 = 7.5.
        car->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 15.0f});
        f.scene.Steps(1);
        if (car->transform().position().z > 6.0f) break;
    }
    // The car is no longer pushed, and these steps leave time for the contact to be reported.
    f.scene.Steps(10);
}

TEST(ObjectPoolingManager, ACollisionShowsAFreeSparkAtTheContact) {
    PoolFixture f(2);
    CrashIntoWall(f);
    EXPECT_TRUE(f.sparks[0]->activeSelf());
    // The wall's near face is at z 7.5, so a spark beyond 5 was moved to the hit and not merely
    // shown.
    EXPECT_GT(f.sparks[0]->transform().position().z, 5.0f);
}

TEST(ObjectPoolingManager, AnExhaustedPoolShowsNoSpark) {
    PoolFixture f(1);
    f.sparks[0]->SetActive(true);
    // Far from the crash, so a spark wrongly taken for this hit would be seen to move.
    f.sparks[0]->transform().SetPosition({50.0f, 0.0f, 50.0f});
    CrashIntoWall(f);
    EXPECT_FLOAT_EQ(f.sparks[0]->transform().position().x, 50.0f);
}

// Both runs last one second, but 60 frames of 0.1 give 6 m and 30 frames give 3 m. A speed scaled
// by the frame time would give the same distance in both.
TEST(SimpleObjectMovement, MovesPerFrameNotPerSecond) {
    for (const auto& [fps, metres] : {std::pair{60, 6.0f}, std::pair{30, 3.0f}}) {
        Scene scene;
        GameObject* g = scene.engine.CreateObject("Mover");
        auto* m = g->AddComponent<SimpleObjectMovement>();
        m->speed = 0.1f;
        scene.engine.Step(fps, 1.0 / fps);
        EXPECT_NEAR(g->transform().position().z, metres, 1e-3f) << fps << " fps";
    }
}

TEST(SimpleObjectMovement, TurnsAboutItsOwnUpAndMovesAlongItsOwnForward) {
    Scene scene;
    GameObject* g = scene.engine.CreateObject("Turner");
    auto* m = g->AddComponent<SimpleObjectMovement>();
    // Also per frame: a single frame turns the object by the full 90 degrees.
    m->rotationSpeed = 90.0f;
    scene.engine.Step(1, 1.0 / 60);
    EXPECT_NEAR(g->transform().eulerAngles().y, 90.0f, 1e-3f);
    // Turning is stopped before the move, so the heading stays at 90 and forward points along +x.
    // Movement along the world's z would show up in the last check.
    m->rotationSpeed = 0.0f;
    m->speed = 1.0f;
    scene.engine.Step(1, 1.0 / 60);
    EXPECT_NEAR(g->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(g->transform().position().z, 0.0f, 1e-4f);
}

TEST(AutoDestroyAfterSeconds, HidesAPooledEffectOrDestroysAOneOff) {
    Scene scene;
    GameObject* pooled = scene.engine.CreateObject("Pooled");
    pooled->AddComponent<AutoDestroyAfterSeconds>()->Disable = true;
    GameObject* oneOff = scene.engine.CreateObject("OneOff");
    oneOff->AddComponent<AutoDestroyAfterSeconds>();
    // The reference turns false when the object is destroyed, whereas the plain pointer must not
    // be used after that.
    Ref<GameObject> oneOffRef(oneOff);
    // 4.9 s and then 0.2 s more put one check on each side of the five seconds.
    scene.Seconds(4.9);
    EXPECT_TRUE(pooled->activeSelf());
    EXPECT_TRUE(oneOffRef);
    scene.Seconds(0.2);
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_FALSE(oneOffRef);
    // Shown again, it counts its five seconds again.
    pooled->SetActive(true);
    scene.Seconds(4.9);
    EXPECT_TRUE(pooled->activeSelf());
    scene.Seconds(0.2);
    EXPECT_FALSE(pooled->activeSelf());
}

// The countdown is started by the call, not by adding the component; the checks at 0.9 s and 1.1 s
// bracket the 1 s asked for.
TEST(DestroyAfterSeconds, DestroysAfterTheGivenTime) {
    Scene scene;
    GameObject* g = scene.engine.CreateObject("Timed");
    Ref<GameObject> ref(g);
    g->AddComponent<DestroyAfterSeconds>()->DestroyObject(1.0f);
    scene.Seconds(0.9);
    EXPECT_TRUE(ref);
    scene.Seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST(MoveObjectToGround, DropsOntoTheGroundWithinReachKeepingXAndZ) {
    Scene scene;
    scene.Ground();
    GameObject* g = scene.engine.CreateObject("Sign");
    g->transform().SetPosition({3.0f, 12.0f, -4.0f});
    auto* m = g->AddComponent<MoveObjectToGround>();
    scene.Steps(1);
    // The ground is 12 m below, within the ray's reach, so the object lands at y 0 and only its
    // height changes.
    EXPECT_TRUE(m->MoveToGround());
    EXPECT_NEAR(g->transform().position().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(g->transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(g->transform().position().z, -4.0f);
    g->transform().SetPosition({3.0f, 31.0f, -4.0f});  // the ground lies beyond the ray's 30 m
    // A miss returns false and leaves the object where it was.
    EXPECT_FALSE(m->MoveToGround());
    EXPECT_FLOAT_EQ(g->transform().position().y, 31.0f);
}

// Slot 0 holds no event, 2 is one past the end and -1 is below the start. These must all be passed
// over without a crash, so only slot 1 adds to raised.
TEST(OnAnimationEvent, RaisesTheSetEventAndSkipsUnsetOrMissingOnes) {
    Scene scene;
    auto* relay = scene.engine.CreateObject("Relay")->AddComponent<OnAnimationEvent>();
    int raised = 0;
    relay->Events.push_back(nullptr);
    relay->Events.push_back(std::make_shared<Event<>>());
    relay->Events[1]->Subscribe([&] { ++raised; });
    relay->StartEvent(0);
    relay->StartEvent(1);
    relay->StartEvent(2);
    relay->StartEvent(-1);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace smk
