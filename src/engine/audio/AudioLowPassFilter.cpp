/*
 * Clamps the filter's settings as they are set; AudioSystem copies them into the source's voices.
 */
#include "engine/audio/AudioLowPassFilter.h"

#include <algorithm>

namespace smk {

void AudioLowPassFilter::SetCutoffFrequency(float hz) { cutoff_ = std::clamp(hz, kMinCutoff, kMaxCutoff); }

void AudioLowPassFilter::SetLowpassResonanceQ(float q) { resonanceQ_ = std::clamp(q, kMinResonanceQ, kMaxResonanceQ); }

}  // namespace smk
