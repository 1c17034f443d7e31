#pragma once
// Muffles the sound of the AudioSource on the same object: frequencies above the cutoff fade out
// (the music is muffled while the car crawls). Switched off, the sound passes unchanged.
#include "engine/core/Component.h"

namespace smk {

class AudioLowPassFilter : public Component {
public:
    static constexpr float kMinCutoff = 10.0f;
    static constexpr float kMaxCutoff = 22000.0f;
    static constexpr float kDefaultCutoff = 5000.0f;
    static constexpr float kMinResonanceQ = 1.0f;
    static constexpr float kMaxResonanceQ = 10.0f;

    float cutoffFrequency() const { return cutoff_; }
    // Hz, kept within kMinCutoff..kMaxCutoff.
    void SetCutoffFrequency(float hz);
    float lowpassResonanceQ() const { return resonanceQ_; }
    void SetLowpassResonanceQ(float q);

private:
    float cutoff_ = kDefaultCutoff;
    float resonanceQ_ = kMinResonanceQ;
};

}  // namespace smk
