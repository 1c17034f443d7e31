/*
 * Synthesises short mono clips from formulas. Each sound passes Make a function of time and
 * progress, which Make samples, limits and converts to 16-bit. Hisses, pops, crashes and whooshes
 * share NoiseBurst, differing in length, seed and decay, while the tonal sounds are built from
 * sines. Fixed seeds keep the noise the same from run to run.
 */
#include "vehicle/VehicleSoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/resources/AudioClip.h"

namespace smk::VehicleSoundBank {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kLevel = 0.45f;
constexpr float kFullScale = 32767.0f;

// A repeatable noise sequence, so every run makes the same sounds.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Uses the upper 24 bits, which a float holds exactly; the result runs from -1 up to just
        // below 1.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// Samples of `seconds` from a wave of time and progress (0..1).
std::shared_ptr<AudioClip> Make(const std::string& name, double seconds,
                                const std::function<float(float, float)>& wave) {
    // At least one sample, so a zero or tiny length still makes a clip. The clip's duration is
    // worked out from this count, so it matches the samples exactly.
    const int count = std::max(1, static_cast<int>(seconds * kRate));
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = std::clamp(wave(t, static_cast<float>(i) / static_cast<float>(count)), -1.0f, 1.0f);
        // The clamp before this keeps the cast in range: a full wave value of 1 becomes 0.45 *
        // 32767, stored as 14745.
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(v * kLevel * kFullScale);
    }
    auto clip = std::make_shared<AudioClip>(name, static_cast<double>(count) / kRate, kRate, 1);
    clip->SetSamples(std::move(samples));
    return clip;
}

// Rises over the first `attack` of the sound and falls over the last `release` (shares of it).
float Envelope(float p, float attack, float release) {
    // With an attack or release of 0 the matching branch isn't entered for p in 0..1, so neither
    // division meets a zero.
    if (p < attack) return p / attack;
    if (p > 1.0f - release) return (1.0f - p) / release;
    return 1.0f;
}

std::shared_ptr<AudioClip> NoiseBurst(const std::string& name, double seconds, uint32_t seed, float decay) {
    // Held by pointer, so copies of the wave function draw from one sequence.
    auto noise = std::make_shared<Noise>(seed);
    float low = 0.0f;
    return Make(name, seconds, [noise, low, decay](float, float p) mutable {
        low += 0.3f * (noise->Next() - low);  // a little darker than white noise
        // The decay runs over progress, not seconds: with a decay of 4 a burst ends at about e^-4,
        // or 2% of its starting level, whatever its length.
        return low * std::exp(-decay * p);
    });
}

}  // namespace

std::shared_ptr<AudioClip> EngineLoop() {
    // 60 Hz firing, a whole number of cycles long so it loops cleanly.
    return Make("Vehicle/EngineLoop", 1.0, [](float t, float) {
        const float f = 60.0f;
        float v = 0.0f;
        for (int h = 1; h <= 5; ++h) v += std::sin(kTwoPi * f * static_cast<float>(h) * t) / static_cast<float>(h);
        // The slow 4 Hz swell moves the level between 0.7 and 1.0 and also completes whole cycles
        // in the one second.
        return 0.6f * v * (0.85f + 0.15f * std::sin(kTwoPi * 4.0f * t));
    });
}

std::shared_ptr<AudioClip> TurboWhistle() {
    return Make("Vehicle/TurboWhistle", 1.0, [](float t, float) { return 0.5f * std::sin(kTwoPi * 2400.0f * t); });
}

std::vector<std::shared_ptr<AudioClip>> BlowOffs() {
    return {NoiseBurst("Vehicle/BlowOff0", 0.45, 11u, 4.0f), NoiseBurst("Vehicle/BlowOff1", 0.6, 12u, 3.0f)};
}

std::vector<std::shared_ptr<AudioClip>> ExhaustPops() {
    return {NoiseBurst("Vehicle/Pop0", 0.12, 21u, 9.0f), NoiseBurst("Vehicle/Pop1", 0.16, 22u, 7.0f),
            NoiseBurst("Vehicle/Pop2", 0.1, 23u, 10.0f)};
}

std::vector<std::shared_ptr<AudioClip>> Crashes() {
    return {NoiseBurst("Vehicle/Crash0", 0.5, 31u, 5.0f), NoiseBurst("Vehicle/Crash1", 0.7, 32u, 4.0f)};
}

std::shared_ptr<AudioClip> TyreSqueal() {
    auto noise = std::make_shared<Noise>(41u);
    return Make("Vehicle/TyreSqueal", 1.0, [noise](float t, float) {
        // The inner sine bends the pitch by up to 5.6 Hz (0.8 * 7) either way. Both tones complete
        // whole cycles in one second, so the tonal part meets itself at the loop.
        return 0.5f * std::sin(kTwoPi * 900.0f * t + 0.8f * std::sin(kTwoPi * 7.0f * t)) + 0.15f * noise->Next();
    });
}

std::shared_ptr<AudioClip> RepairChime() {
    return Make("Vehicle/Repair", 0.8, [](float t, float p) {
        // The step comes at 0.4 s, after 264 whole cycles of 660 Hz and 352 of 880 Hz, so both
        // tones are at a zero crossing and the change makes no click.
        const float f = p < 0.5f ? 660.0f : 880.0f;
        return std::sin(kTwoPi * f * t) * Envelope(p, 0.02f, 0.3f);
    });
}

std::shared_ptr<AudioClip> Horn(float hz, double seconds) {
    return Make("Vehicle/Horn", seconds, [hz](float t, float p) {
        const float a = std::sin(kTwoPi * hz * t);
        const float b = std::sin(kTwoPi * hz * 1.26f * t);
        // tanh rounds off the peaks of the summed tones, which adds overtones and keeps the level
        // within 0.7. The envelope fades both ends to avoid clicks.
        return std::tanh(2.0f * (a + b)) * 0.7f * Envelope(p, 0.03f, 0.08f);
    });
}

std::shared_ptr<AudioClip> GearWhine() {
    return Make("Vehicle/GearWhine", 1.0, [](float t, float) { return 0.4f * std::sin(kTwoPi * 1500.0f * t); });
}

std::vector<std::shared_ptr<AudioClip>> NearMissWhooshes() {
    return {NoiseBurst("Vehicle/Whoosh0", 0.5, 51u, 3.0f), NoiseBurst("Vehicle/Whoosh1", 0.6, 52u, 2.5f)};
}

}  // namespace smk::VehicleSoundBank
