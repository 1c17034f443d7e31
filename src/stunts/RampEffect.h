#pragma once
// A trigger volume at a ramp: any car of the vehicle package driving over it sets off its bursts
// one after the other, each with the ramp's whoosh at a random pitch. One sequence at a time: a car
// arriving while it runs starts nothing.
#include <memory>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class AudioSource;
class ParticleSystem;

class RampEffect : public Component {
public:
    static constexpr float kDefaultEffectTime = 0.1f;
    static constexpr float kMinPitch = 0.8f;
    static constexpr float kMaxPitch = 1.3f;

    std::vector<Ref<ParticleSystem>> Systems;
    float EffectTime = kDefaultEffectTime;
    Ref<AudioSource> Source;
    bool isDoing = false;

    void OnTriggerEnter(Collider& other) override;
    // Sequences started since the ramp was made.
    int sequences() const { return sequences_; }

private:
    Routine Sequence();
    int sequences_ = 0;
};

}  // namespace smk
