#pragma once
// One exhaust of a car: smoke that thickens with the throttle, and a flame that burns in the boost
// flame colour while the nitro is on and pops with a flame sound when the throttle is let go at
// high revs. The flame sounds are the car's own (its IExhaustFlameSounds) when it has them.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace smk {

class AudioClip;
class AudioSource;
class CarController;
class ParticleSystem;

class CarExhaust : public Component {
public:
    static constexpr float kIdleSmokeRate = 4.0f;  // particles per second
    static constexpr float kFullSmokeRate = 30.0f;
    static constexpr float kPopRevShare = 0.7f;  // of the maximum revs
    static constexpr float kPopSeconds = 0.12f;
    static constexpr float kFlameVolume = 0.6f;

    Ref<ParticleSystem> smoke;
    Ref<ParticleSystem> flame;
    Ref<AudioSource> flameSource;
    Color boostFlameColor{1.0f, 0.35f, 0.0f, 1.0f};
    std::vector<std::shared_ptr<AudioClip>> flameClips;

    void Start() override;
    void Update() override;
    bool flameOn() const { return flameOn_; }
    int pops() const { return pops_; }

private:
    Ref<CarController> car_;
    float lastThrottle_ = 0.0f;
    float popTimer_ = 0.0f;
    bool flameOn_ = false;
    int pops_ = 0;
};

}  // namespace smk
