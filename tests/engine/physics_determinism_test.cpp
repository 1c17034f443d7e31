// The same scene with the same inputs gives the same physics state, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Random.h"
#include "physics_test_scene.h"

namespace smk {
namespace {

using namespace physics_test;

// Pushes its body about from the engine's seeded generator and a ground ray, like a driver would.
class Wobbler : public Component {
public:
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        auto& world = PhysicsWorld::Of(engine());
        auto hit = world.Raycast(transform().position(), Vector3::down, 2.0f);
        const float push = engine().random().Range(-20.0f, 20.0f);
        if (hit) rb->AddForceAtPosition({push, 0.0f, -push * 0.5f}, hit->point + Vector3::up);
    }
};

struct Replay {
    uint64_t finalHash = 0;
    std::vector<uint64_t> perSecond;
};

// Ten seconds of a busy scene: a stack, thrown balls, a hull, a moving platform, an explosion,
// a trigger, and bodies pushed by a seeded generator through ray casts.
class BusyScene {
public:
    explicit BusyScene(uint64_t seed) : s(seed) {
        s.MeshGround(0.0f, 60.0f);
        s.StaticBox({6.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 8.0f}, "Wall");
        GameObject* zone = s.StaticBox({-6.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 3.0f}, "Zone");
        zone->GetComponent<BoxCollider>()->SetTrigger(true);
        for (int i = 0; i < 8; ++i) s.Box({0.0f, 0.5f + 1.01f * static_cast<float>(i), 0.0f}, Vector3::one, 1.0f, "Stack");
        for (int i = 0; i < 5; ++i) {
            Rigidbody* ball = s.Ball({-10.0f, 3.0f, -4.0f + 2.0f * static_cast<float>(i)}, 0.4f, 3.0f, "Ball");
            ball->SetVelocity({9.0f + static_cast<float>(i), 2.0f, 0.0f});
        }
        GameObject* prop = s.engine.CreateObject("Prop");
        prop->transform().SetPosition({3.0f, 4.0f, 3.0f});
        auto* hull = prop->AddComponent<MeshCollider>();
        hull->SetSharedMesh(UnitCube());
        hull->SetConvex(true);
        prop->AddComponent<Rigidbody>()->SetAngularVelocity({1.0f, 2.0f, 0.5f});
        for (int i = 0; i < 3; ++i) {
            Rigidbody* car = s.Box({-3.0f * static_cast<float>(i), 0.6f, 8.0f}, {1.8f, 1.2f, 4.0f}, 1200.0f, "Car");
            car->gameObject().AddComponent<Wobbler>();
        }
        platform = s.Box({0.0f, 0.25f, -10.0f}, {4.0f, 0.5f, 4.0f}, 1.0f, "Platform");
        platform->SetKinematic(true);
    }

    static constexpr int kSteps = 10 * kStepsPerSecond;

    // Step number `step` (from 1) of the scene's inputs.
    void StepOnce(int step) {
        constexpr int kExplosionStep = 2 * kStepsPerSecond;
        const float t = static_cast<float>(step) * static_cast<float>(kStep);
        platform->MovePosition({3.0f * std::sin(t), 0.25f, -10.0f});
        if (step == kExplosionStep) {
            for (Rigidbody* rb : s.world.rigidbodies()) rb->AddExplosionForce(400.0f, {0.0f, 0.0f, 1.0f}, 8.0f, 1.0f);
        }
        s.Steps(1);
    }

    Replay Play() {
        Replay r;
        for (int step = 1; step <= kSteps; ++step) {
            StepOnce(step);
            if (step % kStepsPerSecond == 0) r.perSecond.push_back(s.world.StateHash());
        }
        r.finalHash = s.world.StateHash();
        return r;
    }

    Scene s;
    Rigidbody* platform = nullptr;
};

TEST(Determinism, TwoRunsOfTheSameTenSecondSceneGiveTheSameStateHash) {
    const Replay first = BusyScene(7).Play();
    const Replay second = BusyScene(7).Play();
    EXPECT_EQ(first.finalHash, second.finalHash);
    EXPECT_EQ(first.perSecond, second.perSecond);
    // The scene really moves: the state changes from second to second.
    ASSERT_EQ(first.perSecond.size(), 10u);
    EXPECT_NE(first.perSecond.front(), first.perSecond.back());
}

TEST(Determinism, ADifferentInputGivesADifferentHash) {
    EXPECT_NE(BusyScene(7).Play().finalHash, BusyScene(8).Play().finalHash);
}

TEST(Determinism, WorldsOfTwoEnginesDoNotShareState) {
    const Replay alone = BusyScene(7).Play();
    BusyScene a(7);
    BusyScene b(7);
    // Interleaved step by step, each engine still plays exactly the lone run.
    for (int step = 1; step <= BusyScene::kSteps; ++step) {
        a.StepOnce(step);
        b.StepOnce(step);
    }
    EXPECT_EQ(a.s.world.StateHash(), alone.finalHash);
    EXPECT_EQ(b.s.world.StateHash(), alone.finalHash);
}

}  // namespace
}  // namespace smk
