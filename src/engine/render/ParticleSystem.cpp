/*
 * Runs a particle effect as a small state machine over a list of live particles. OnEnable
 * registers the system and may start it, Update passes the frame's time to Simulate, and Simulate
 * ages, moves and removes particles before it spawns new ones. state_ decides whether time
 * advances, while emitting_ decides whether the emission rate makes new particles. Playing with
 * emitting_ false means the particles already out are finishing, after which Simulate sets
 * Stopped.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"

namespace smk {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    // The search starts at the children because this system has already had its turn above.
    for (auto& child : gameObject().children())
        for (ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>()) f(*ps);
}

void ParticleSystem::Play(bool withChildren) { ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); }); }

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        // A system that was only finishing its particles has nothing left to wait for, so it stops
        // now. One that is still emitting plays on.
        if (p.state_ == State::Playing && !p.emitting_) p.state_ = State::Stopped;
    });
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        if (emitting_) return;  // a pause resumes where it was; a stopped one starts anew
    }
    // Repeated calls must not reset the clock of a system that is emitting. One that was only
    // finishing its particles, even if paused meanwhile, starts a new cycle below and keeps the
    // particles still out.
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    if (state_ == State::Paused) state_ = State::Playing;  // what is out plays out
    // If particles remain, the state stays Playing and Simulate stops the system once the last one
    // has died.
    if (particles_.empty() || state_ == State::Stopped) {
        state_ = State::Stopped;
        particles_.clear();
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
    // With emitting_ false, Simulate skips the emission rate and stops after the burst. If the
    // count or the cap let nothing out, the system stays stopped.
    if (state_ == State::Stopped && !particles_.empty()) {
        state_ = State::Playing;
        emitting_ = false;
    }
}

// Returns a value above 0 and up to 1: noise_ starts nonzero and these shifts never turn a nonzero
// value into zero, while values close to 2^32 round up to it as floats. Play does not reset
// noise_, so a second run continues the sequence.
float ParticleSystem::NextRandom() {
    // xorshift32: cheap, and the same effect always makes the same particles.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    constexpr float kToUnit = 1.0f / 4294967296.0f;
    return static_cast<float>(noise_) * kToUnit;
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 dir = Vector3::forward;
    if (shape.enabled && shape.angle > 0.0f) {
        const float around = NextRandom() * 2.0f * Mathf::PI;
        // The tilt is spread evenly by angle, so directions crowd towards the axis. With an angle
        // of 25 and a draw of 0.5 the particle leaves 12.5 degrees off forward.
        const float tilt = NextRandom() * shape.angle * Mathf::Deg2Rad;
        dir = Vector3(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt));
    }
    Particle p;
    // Position and velocity are fixed at birth, so moving the emitter later does not drag along
    // the particles already out.
    p.position = transform().position();
    p.velocity = transform().rotation() * dir * main.startSpeed.Evaluate(NextRandom());
    p.lifetime = main.startLifetime.Evaluate(NextRandom());
    p.size = main.startSize.Evaluate(NextRandom());
    p.color = main.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (state_ != State::Playing || seconds <= 0.0f) return;
    const float dt = seconds * main.simulationSpeed;
    const float speed = velocityOverLifetime.enabled ? velocityOverLifetime.speedModifier : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += kGravity * main.gravityModifier * dt;
        // speedModifier scales only the step taken, not the stored velocity, so gravity builds up
        // the same with or without it.
        p.position += p.velocity * (dt * speed);
    }
    // Removing before spawning frees room under maxParticles, and particles born below start at
    // age 0 without being moved in this step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        // A one-shot effect emits only for what is left of its duration.
        float emitTime = dt;
        // With a duration of 5, time_ at 4.5 and dt of 1, only 0.5 seconds count, which at a rate
        // of 10 gives 5 particles.
        if (!main.loop) emitTime = std::max(0.0f, std::min(dt, main.duration - time_));
        time_ += dt;
        if (emission.enabled) {
            // The fraction carries over so that short frames still add up: at a rate of 10 and
            // steps of 0.016 seconds each adds 0.16, and the seventh reaches 1.12, spawns one and
            // keeps 0.12. Spawns refused by the cap are not made up later.
            emitCarry_ += emission.rateOverTime.constant() * emitTime;
            const int n = static_cast<int>(std::floor(emitCarry_));
            emitCarry_ -= static_cast<float>(n);
            for (int i = 0; i < n; ++i) Spawn();
        }
        if (!main.loop && time_ >= main.duration) emitting_ = false;
        else if (main.loop && main.duration > 0.0f) time_ = std::fmod(time_, main.duration);
    }
    if (!emitting_ && particles_.empty()) {
        state_ = State::Stopped;
        time_ = 0.0f;
    }
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // Clearing leaves the system Stopped with no particles, so enabling it again begins from
    // scratch.
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
    // Get is used here because Of would create a registry merely to remove something from it.
    if (auto* reg = engine().services().Get<RenderRegistry>()) reg->Remove(this);
}

void ParticleSystem::Update() {
    const Time& t = engine().time();
    Simulate(main.useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

}  // namespace smk
