// Particle effects play, stop, clear and emit only while their emission is on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

namespace smk {
namespace {

// Counts particles after a known number of frames: at 10 per second and 0.1 s per frame an
// emitting effect gains one particle a frame. Rig prepares a looping effect that waits for Play,
// with a lifetime of ten frames, and the tests then change its modules directly. Playing and
// emitting are separate states, since an effect goes on playing while its last particles live.
constexpr double kFrame = 0.1;

struct Rig {
    Engine engine{EngineOptions{1, false}};
    GameObject* obj = engine.CreateObject("Smoke");
    ParticleSystem* ps = nullptr;
    Rig() {
        // Between these two calls the new component does not wake. Without them it would start on
        // AddComponent, before playOnAwake could be cleared.
        engine.BeginBuild();  // set the modules before the effect wakes, as a template does
        ps = obj->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 1.0f;
        ps->emission.rateOverTime = 10.0f;
        engine.EndBuild();
    }
};

TEST(ParticleSystem, EmitsAtItsRateOnlyWhileEmissionIsOn) {
    Rig r;
    EXPECT_TRUE(r.ps->isStopped());
    r.ps->Play();
    EXPECT_TRUE(r.ps->isPlaying());
    EXPECT_TRUE(r.ps->isEmitting());
    r.engine.Step(5, kFrame);
    EXPECT_EQ(r.ps->particleCount(), 5) << "10 per second for half a second";
    r.ps->emission.enabled = false;
    // Twenty frames are two seconds, twice the lifetime, so even the youngest particle is gone.
    r.engine.Step(20, kFrame);
    EXPECT_EQ(r.ps->particleCount(), 0) << "no new particles, the old ones died after their lifetime";
    EXPECT_TRUE(r.ps->isPlaying()) << "a looping effect with emission off still plays";
    // Nothing was saved up while emission was off: three frames give three particles, not a burst.
    r.ps->emission.enabled = true;
    r.engine.Step(3, kFrame);
    EXPECT_EQ(r.ps->particleCount(), 3);
}

TEST(ParticleSystem, StopEndsEmissionAndTheRestPlaysOut) {
    Rig r;
    r.ps->Play();
    r.engine.Step(5, kFrame);
    // Plain Stop only ends emission, so the five particles keep ageing.
    r.ps->Stop();
    EXPECT_FALSE(r.ps->isEmitting());
    EXPECT_TRUE(r.ps->isPlaying()) << "particles already out live on";
    EXPECT_EQ(r.ps->particleCount(), 5);
    // The youngest particle needs ten frames to reach its lifetime; the eleventh keeps rounding
    // from deciding the result.
    r.engine.Step(11, kFrame);
    EXPECT_EQ(r.ps->particleCount(), 0);
    EXPECT_TRUE(r.ps->isStopped());
    r.ps->Play();
    r.engine.Step(2, kFrame);
    // Clearing removes the particles at once, so the effect is stopped without another frame.
    r.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(r.ps->isStopped());
    EXPECT_EQ(r.ps->particleCount(), 0);
}

TEST(ParticleSystem, OneShotEffectEmitsForItsDurationOnly) {
    Rig r;
    r.ps->main.loop = false;
    r.ps->main.duration = 0.3f;
    // Longer than the whole run, so no particle dies and the count equals what was emitted: 0.3 s
    // at 10 per second is 3, although ten frames pass.
    r.ps->main.startLifetime = 10.0f;
    r.ps->Play();
    r.engine.Step(10, kFrame);
    EXPECT_EQ(r.ps->particleCount(), 3);
    EXPECT_FALSE(r.ps->isEmitting());
}

TEST(ParticleSystem, PauseClearEmitAndChildren) {
    Rig r;
    GameObject* childObj = r.engine.CreateObject("Sparks", r.obj);
    auto* child = childObj->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    r.ps->Play();
    EXPECT_TRUE(child->isPlaying()) << "Play reaches the effects below";
    r.engine.Step(3, kFrame);
    // Passing false limits the call to this effect. A paused effect neither emits nor ages, so
    // three more frames leave the count at 3.
    r.ps->Pause(false);
    r.engine.Step(3, kFrame);
    EXPECT_TRUE(r.ps->isPaused());
    EXPECT_EQ(r.ps->particleCount(), 3);
    r.ps->Clear(false);
    EXPECT_EQ(r.ps->particleCount(), 0);
    r.ps->Stop();
    EXPECT_FALSE(child->isEmitting());
    // Emit adds its particles directly, whatever the emission state, and does not switch the
    // steady emission back on.
    r.ps->Emit(4);
    EXPECT_EQ(r.ps->particleCount(), 4);
    EXPECT_TRUE(r.ps->isPlaying()) << "a burst from a stopped effect plays out";
    EXPECT_FALSE(r.ps->isEmitting());
}

TEST(ParticleSystem, PlayOnAwakeRegistryAndModules) {
    Engine engine{EngineOptions{1, false}};
    GameObject* g = engine.CreateObject("Foliage");
    auto* ps = g->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    auto& reg = RenderRegistry::Of(engine);
    EXPECT_EQ(reg.particleSystems().size(), 1u);
    // Set after the effect has started but before the first frame, so the particles checked below
    // are born with these values.
    ps->main.startSize = MinMaxCurve(0.5f, 1.5f);
    ps->main.startColor = Color(1, 0.5f, 0.5f, 1);
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.speedModifier = 0.5f;
    engine.Step(10, kFrame);
    // Guards the loop below, which would pass without checking anything if there were no
    // particles.
    ASSERT_GT(ps->particleCount(), 0);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.5f);
        EXPECT_EQ(p.color, Color(1, 0.5f, 0.5f, 1));
    }
    // Deactivating the object both unlists the effect and drops its particles at once.
    g->SetActive(false);
    EXPECT_TRUE(reg.particleSystems().empty());
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace smk
