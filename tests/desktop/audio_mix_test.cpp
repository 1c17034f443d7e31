// How loud and from where a voice is heard, and the generated sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/SpatialMix.h"
#include "desktop/ToneGenerator.h"

namespace smk {
namespace {

// Feeds distances, voices and listener poses with hand-worked answers to SpatialMix and checks the
// gain and direction it returns, then generates sounds and measures their samples: crossings,
// peaks and steps between neighbours. The tests build their own voices, listeners and sample
// lists, so they share no state and can run in any order.
TEST(SpatialMix, DistanceRolloff) {
    struct Case { AudioRolloffMode mode; float d, min, max, gain; };
    const auto L = AudioRolloffMode::Linear, G = AudioRolloffMode::Logarithmic;
    // Linear fades as (max - d) / (max - min), held at 1 inside min and at 0 beyond max: 6 m in
    // 2..10 gives 4 / 8 = 0.5. Logarithmic is min / d, so 5 / 10 = 0.5, and past max it stays at
    // min / max instead of falling silent.
    for (Case c : {Case{L, 0, 0, 20, 1}, Case{L, 10, 0, 20, 0.5f}, Case{L, 20, 0, 20, 0}, Case{L, 30, 0, 20, 0},
                   Case{L, 6, 2, 10, 0.5f}, Case{L, 1, 2, 10, 1}, Case{G, 1, 1, 500, 1}, Case{G, 4, 1, 500, 0.25f},
                   Case{G, 1000, 1, 500, 1.f / 500}, Case{G, 10, 5, 500, 0.5f}})
        EXPECT_NEAR(SpatialMix::DistanceGain(c.mode, c.d, c.min, c.max), c.gain, 1e-5f) << c.d << " m";
}

TEST(SpatialMix, TwoDimensionalVoicesIgnoreWhereTheyAre) {
    AudioVoice v;
    v.volume = 0.8f;
    v.position = {300, 0, 0};
    AudioListenerPose l;
    l.volume = 0.5f;
    VoiceMix m = SpatialMix::Mix(v, l);
    // 0.8 * 0.5 = 0.4: only the two volumes count, and the 300 m offset takes nothing off.
    EXPECT_FLOAT_EQ(m.gain, 0.4f);
    EXPECT_FALSE(m.positional);
    EXPECT_EQ(m.alDirection, Vector3::zero);
    v.ignoreListenerVolume = true;
    EXPECT_FLOAT_EQ(SpatialMix::Mix(v, l).gain, 0.8f);
}

TEST(SpatialMix, PlacedVoicesComeFromTheirDirectionInTheListenersFrame) {
    AudioVoice v;
    v.spatialBlend = 1.f;
    v.rolloffMode = AudioRolloffMode::Linear;
    v.minDistance = 0;
    v.maxDistance = 100;
    AudioListenerPose l;
    l.position = {10, 0, 0};
    l.rotation = Quaternion::Euler(0, 90, 0);  // facing +x
    v.position = {60, 0, 0};                   // 50 m straight ahead
    VoiceMix ahead = SpatialMix::Mix(v, l);
    // 60 - 10 = 50 m on a linear fade over 0..100 leaves half.
    EXPECT_NEAR(ahead.gain, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.alDirection.z, -1.f, 1e-5f) << "ahead is -z for OpenAL";
    v.position = {10, 0, -20};  // to the listener's right when facing +x in a left-handed world
    EXPECT_NEAR(SpatialMix::Mix(v, l).alDirection.x, 1.f, 1e-5f);
    v.spatialBlend = 0.5f;
    v.position = {60, 0, 0};
    // The blend runs between the unfaded gain 1 and the faded 0.5, so halfway is 0.75.
    EXPECT_NEAR(SpatialMix::Mix(v, l).gain, 0.75f, 1e-5f) << "half placed, half the fade";
}

int ZeroCrossings(const std::vector<int16_t>& s) {
    int n = 0;
    // Only rises from negative to non-negative count, which makes one per cycle and lets the count
    // be compared with the frequency directly.
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

TEST(ToneGenerator, ToneHasItsFrequencyLengthAndLevel) {
    auto s = tones::Sine(440.f, 1.0, 48000, 0.5f);
    ASSERT_EQ(s.size(), 48000u);
    EXPECT_NEAR(ZeroCrossings(s), 440, 1);
    EXPECT_NEAR(*std::max_element(s.begin(), s.end()), 0.5f * 32767, 2);
    auto clip = tones::MakeClip("beep", s, 48000);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    EXPECT_EQ(clip->samples().size(), 48000u);
}

TEST(ToneGenerator, EngineHumLoopsWithoutAClick) {
    auto hum = tones::EngineHum(55.f, 1.0);
    ASSERT_GT(hum.size(), 1000u);
    // The sample after the last is the first: the step across the loop point is an ordinary step.
    int largest = 0;
    for (size_t i = 1; i < hum.size(); ++i) largest = std::max(largest, std::abs(hum[i] - hum[i - 1]));
    // A loop plays front straight after back, so a jump there bigger than any step inside the
    // sound would be heard as a click.
    EXPECT_LE(std::abs(hum.front() - hum.back()), largest);
}

TEST(ToneGenerator, HornAndClickStartAndEndQuietly) {
    for (const auto& s : {tones::Horn(0.5), tones::Click()}) {
        ASSERT_GT(s.size(), 100u);
        EXPECT_LT(std::abs(s.front()), 2000);
        EXPECT_LT(std::abs(s.back()), 2000);
        EXPECT_GT(*std::max_element(s.begin(), s.end()), 5000);
    }
}

}  // namespace
}  // namespace smk
