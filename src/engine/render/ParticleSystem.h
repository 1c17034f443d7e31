#pragma once
// A particle effect: tyre smoke, sparks, ramp bursts, falling foliage. Headless it keeps a cheap
// simulation of its particles (born at the emitter at the emission rate, moving along the shape's
// cone, dying after their lifetime) so tests and scripts can tell whether it emits; the desktop
// renderer draws the same particles as billboards with `material`.
//
// States: stopped, playing, paused. Stop() with StopEmitting ends emission at once (isEmitting
// false) while the particles already out live on; the system counts as playing until the last
// of them has died, then it is stopped. StopEmittingAndClear removes them too.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/resources/Material.h"

namespace smk {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 0.0f;
    float size = 0.0f;
    Color color;
};

class ParticleSystem : public Component {
public:
    static constexpr float kDefaultDuration = 5.0f;
    static constexpr float kDefaultLifetime = 5.0f;
    static constexpr float kDefaultSpeed = 5.0f;
    static constexpr float kDefaultRate = 10.0f;
    static constexpr float kDefaultConeAngle = 25.0f;
    static constexpr int kDefaultMaxParticles = 1000;
    static constexpr float kGravity = -9.81f;

    struct MainModule {
        float duration = kDefaultDuration;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startLifetime{kDefaultLifetime};
        MinMaxCurve startSpeed{kDefaultSpeed};
        MinMaxCurve startSize{1.0f};
        Color startColor = Color::white;
        float gravityModifier = 0.0f;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        int maxParticles = kDefaultMaxParticles;
    };
    struct EmissionModule {
        bool enabled = true;
        // Particles per second (the constant of the curve).
        MinMaxCurve rateOverTime{kDefaultRate};
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        // Scales how fast the particles move while the module is enabled.
        float speedModifier = 1.0f;
    };
    struct ShapeModule {
        bool enabled = true;
        // Half-angle in degrees of the cone around the object's forward that particles leave along.
        float angle = kDefaultConeAngle;
    };

    struct RendererModule {
        // 0 draws each particle as a sprite facing the camera. Above 0 the sprite is drawn along the
        // particle's motion across the view, as long as the way it travels in this many seconds
        // (rain reads as streaks, not as floating dots).
        float velocityScale = 0.0f;
    };

    MainModule main;
    EmissionModule emission;
    VelocityOverLifetimeModule velocityOverLifetime;
    ShapeModule shape;
    RendererModule renderer;
    std::shared_ptr<Material> material;

    // withChildren: also the particle systems of the object's active descendants.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Sends out `count` particles at once (also from a stopped system, which then plays them out).
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current emission cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the effect by `seconds` of its own time (Update does this every frame).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F> void ForEach(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Spawn();
    float NextRandom();

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    uint32_t noise_ = 0x9E3779B9u;  // the effect's own sequence, so effects never draw on the game's random numbers
};

}  // namespace smk
