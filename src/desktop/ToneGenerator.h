#pragma once
// Sounds made from numbers, so every sound the game plays exists before any recording does: a
// pure tone (also what the audio tests measure), a looping engine hum, a two-tone horn and the
// menu's click. Everything is mono 16-bit at the given rate and deterministic.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/AudioClip.h"

namespace smk::tones {

inline constexpr int kDefaultRate = 44100;
// Peak level of generated sounds: loud enough to hear, with headroom for several at once.
inline constexpr float kDefaultAmplitude = 0.5f;

// A sine wave of `hz` for `seconds`.
std::vector<int16_t> Sine(float hz, double seconds, int rate = kDefaultRate, float amplitude = kDefaultAmplitude);
// An engine's hum at `hz` idle firing frequency: a few harmonics with a slow throb; a whole number
// of cycles long, so it loops without a click.
std::vector<int16_t> EngineHum(float hz, double seconds, int rate = kDefaultRate, float amplitude = kDefaultAmplitude);
// A car horn: two detuned, slightly square tones with a quick attack and release.
std::vector<int16_t> Horn(double seconds, int rate = kDefaultRate, float amplitude = kDefaultAmplitude);
// A short percussive tick for buttons.
std::vector<int16_t> Click(int rate = kDefaultRate, float amplitude = kDefaultAmplitude);

// A clip holding the samples.
std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<int16_t> samples, int rate = kDefaultRate);

}  // namespace smk::tones
