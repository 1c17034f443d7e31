/*
 * Computes two mono clips as float waves, which FromSamples clamps, scales and hands over as
 * 16-bit samples.
 */
#include "ai/SirenSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/resources/AudioClip.h"

namespace smk::SirenSound {

namespace {
constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kLevel = 0.4f;
constexpr float kFullScale = 32767.f;

std::shared_ptr<AudioClip> FromSamples(const char* name, std::vector<float> wave) {
    std::vector<int16_t> samples(wave.size());
    // Clamped before scaling, so the cast stays in range; a full-level sample comes out at 13106.
    for (size_t i = 0; i < wave.size(); ++i)
        samples[i] = static_cast<int16_t>(std::clamp(wave[i], -1.f, 1.f) * kLevel * kFullScale);
    auto clip = std::make_shared<AudioClip>(name, static_cast<double>(wave.size()) / kRate, kRate, 1);
    clip->SetSamples(std::move(samples));
    return clip;
}
}  // namespace

std::shared_ptr<AudioClip> Wail() {
    const int count = static_cast<int>(kWailSeconds * kRate);
    std::vector<float> wave(static_cast<size_t>(count));
    double phase = 0.0;  // integrated, so the pitch glides without clicks
    for (int i = 0; i < count; ++i) {
        const double p = static_cast<double>(i) / count;
        const double sweep = 0.5 - 0.5 * std::cos(kTwoPi * p);  // 0 -> 1 -> 0: the loop joins up
        // The sweep averages one half, so the pitch averages 985 Hz and two seconds hold 1970
        // whole cycles. That brings the phase back to its start where the loop joins; keep this
        // product whole when changing the pitches or the length.
        phase += kTwoPi * (kLowHz + (kHighHz - kLowHz) * sweep) / kRate;
        const double s = std::sin(phase);
        // A little of the odd harmonics gives the horn's edge.
        wave[static_cast<size_t>(i)] = static_cast<float>(std::tanh(1.8 * (s + 0.3 * std::sin(3.0 * phase))));
    }
    return FromSamples("Police/Siren", std::move(wave));
}

std::shared_ptr<AudioClip> EngineHiss() {
    const int count = static_cast<int>(kHissSeconds * kRate);
    std::vector<float> wave(static_cast<size_t>(count));
    // A fixed seed gives the same noise on each run; unsigned arithmetic makes the overflow below
    // wrap predictably.
    uint32_t state = 20261224u;
    float low = 0.f;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits, which a float holds exactly, mapped to a range from -1 to just under
        // 1.
        const float n = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
        // Each step closes a fifth of the gap to the new noise value, which softens the high
        // frequencies.
        low += 0.2f * (n - low);
        wave[static_cast<size_t>(i)] = 0.8f * low;
    }
    return FromSamples("Police/EngineHiss", std::move(wave));
}

}  // namespace smk::SirenSound
