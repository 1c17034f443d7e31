/*
 * Synthesizes the menu's sounds from two tables of tone recipes. Each row gives a name, a start
 * and end pitch and a length, which Tone renders into a mono clip; MenuClips and TransitionClips
 * render one table each, in row order.
 */
#include "menu/MenuSounds.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/resources/AudioClip.h"

namespace smk::MenuSounds {

namespace {
constexpr int kSampleRate = 44100;
constexpr float kPeak = 9000.0f;       // of 32767: menu clicks sit well under the music
// Exponential rate: a tone is at about half its level after 0.1 s and below 1 % after 0.7 s, so
// even the longest one ends almost silent.
constexpr float kDecayPerSecond = 7.0f;

struct ToneRecipe {
    const char* name;
    float startHz;
    float endHz;
    float seconds;
};

// Higher and shorter for small choices, a falling buzz for refusals, long rising ones for rewards.
constexpr std::array<ToneRecipe, 10> kMenuTones{{
    {"MenuOpenGuarded", 660.0f, 880.0f, 0.18f},
    {"MenuCarPicked", 880.0f, 880.0f, 0.08f},
    {"MenuChoice", 990.0f, 1320.0f, 0.1f},
    {"MenuBoxOpening", 330.0f, 660.0f, 0.4f},
    {"MenuSpare", 440.0f, 440.0f, 0.05f},
    {"MenuBought", 523.0f, 1046.0f, 0.45f},
    {"MenuRefused", 220.0f, 150.0f, 0.25f},
    {"MenuReveal", 784.0f, 1568.0f, 0.5f},
    {"MenuLevelUpPanel", 392.0f, 784.0f, 0.6f},
    {"MenuLevelUpFull", 1046.0f, 2093.0f, 0.7f},
}};
constexpr std::array<ToneRecipe, 2> kTransitionTones{{
    {"CameraSwooshA", 180.0f, 90.0f, 0.35f},
    {"CameraSwooshB", 150.0f, 75.0f, 0.35f},
}};
}  // namespace

std::shared_ptr<AudioClip> Tone(const char* name, float startHz, float endHz, float seconds) {
    const int count = static_cast<int>(seconds * kSampleRate);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float hz = Mathf::Lerp(startHz, endHz, t / seconds);
        // The phase is summed sample by sample because the pitch changes: each step advances by
        // the current frequency, so the glide has no jumps and ends at endHz. Computing sin(2πft)
        // from the gliding pitch would sweep too far.
        phase += 2.0 * Mathf::PI * hz / kSampleRate;
        const float envelope = std::exp(-kDecayPerSecond * t);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(kPeak * envelope * std::sin(phase));
    }
    auto clip = std::make_shared<AudioClip>(name, seconds, kSampleRate, 1);
    clip->SetSamples(std::move(samples));
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> MenuClips() {
    std::vector<std::shared_ptr<AudioClip>> clips;
    // A clip's position is its sound index, so rows must not be reordered: MenuBought has to stay
    // at 5 for kSoundBought, and the MenuSpare row fills index 4, which has no constant.
    for (const ToneRecipe& s : kMenuTones) clips.push_back(Tone(s.name, s.startHz, s.endHz, s.seconds));
    return clips;
}

std::vector<std::shared_ptr<AudioClip>> TransitionClips() {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const ToneRecipe& s : kTransitionTones) clips.push_back(Tone(s.name, s.startHz, s.endHz, s.seconds));
    return clips;
}

}  // namespace smk::MenuSounds
