// What the OpenAL back end really plays, measured on OpenAL Soft's loopback device: distance
// roll-off, pitch and the low-pass filter, through the same calls the engine's audio system makes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "desktop/OpenAlBackend.h"
#include "desktop/ToneGenerator.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace smk {
namespace {

// Sound is rendered into memory and measured as an RMS level or a frequency, mostly as a ratio to
// a reference capture so that the tone's absolute level drops out. Loopback::Play runs a whole
// cycle: create the voice, set the listener, end the frame, capture, destroy. The moving-voice and
// engine tests drive these steps themselves because their voice must live across frames. Without a
// loopback device the backend stays null, so REQUIRE_LOOPBACK has to come before its first use;
// the last test calls only a static function and needs no device.
constexpr int kRate = 48000;
// One capture renders 4800 + 24000 frames, or 0.6 s. Even at pitch 2 that uses 1.2 s of the clip,
// so a new voice does not reach the loop's seam.
constexpr double kClipSeconds = 2.0;
// Samples skipped at the start of a capture, while the mixer's gain and filter ramps settle.
constexpr int kSettleFrames = 4800;
// Half a second holds whole cycles of the tones used here, such as 220 at 440 Hz, so the level
// hardly depends on the phase at which the capture starts.
constexpr int kMeasureFrames = 24000;

// Owns the back end and a clock that moves only when a test moves it. The clock callback captures
// this, so the object must stay where it was built for as long as the back end lives.
struct Loopback {
    std::unique_ptr<OpenAlBackend> backend;
    double clock = 0.0;
    Loopback() {
        std::string error;
        auto dev = OpenAlDevice::OpenLoopback(kRate, error);
        if (dev) backend = std::make_unique<OpenAlBackend>(std::move(dev), nullptr, [this] { return clock; });
    }
    // Left channel of the mix after the settling time.
    std::vector<float> Capture() {
        backend->device().Render(kSettleFrames);
        std::vector<float> stereo = backend->device().Render(kMeasureFrames);
        std::vector<float> left(kMeasureFrames);
        // The mix is interleaved, two floats to a frame, so the left sample of frame i is at index
        // 2i.
        for (int i = 0; i < kMeasureFrames; ++i) left[static_cast<size_t>(i)] = stereo[static_cast<size_t>(i) * 2];
        return left;
    }
    std::vector<float> Play(const AudioVoice& voice, const AudioListenerPose& listener = {}) {
        AudioVoiceId id = backend->CreateVoice(voice);
        backend->SetListener(listener);
        backend->EndFrame();
        std::vector<float> out = Capture();
        // Removed at once, so the next Play on this device measures its own voice alone.
        backend->DestroyVoice(id);
        return out;
    }
};

// Root mean square of the samples, summed in double. It needs at least one sample because it
// divides by the count.
double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Frequency from upward zero crossings, interpolated between samples.
double Frequency(const std::vector<float>& s) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            // Places the crossing on the straight line between the two samples: -0.2 followed by
            // 0.6 gives -0.2 / -0.8 = 0.25, a quarter of a sample after the first. The divisor
            // cannot be zero, as the first value is negative and the second is not.
            const double at = static_cast<double>(i - 1) + s[i - 1] / static_cast<double>(s[i - 1] - s[i]);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    // A single crossing spans no period, and first would equal last in the division below.
    if (crossings < 2) return 0.0;
    // N crossings enclose N - 1 periods: 5 crossings over 480 samples give 4 × 48000 / 480 = 400
    // Hz.
    return (crossings - 1) * kRate / (last - first);
}

AudioVoice ToneVoice(float hz) {
    AudioVoice v;
    v.clip = tones::MakeClip("tone", tones::Sine(hz, kClipSeconds, kRate), kRate);
    v.loop = true;
    return v;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the test running with a null backend.
#define REQUIRE_LOOPBACK(lb)                                                   \
    if (!(lb).backend) GTEST_SKIP() << "OpenAL Soft's loopback device is missing"

TEST(OpenAlLoopback, LinearRolloffAtHalfTheMaximumDistanceHalvesTheGain) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    struct Case { float minDistance, maxDistance; };
    // With a minimum of 0 the linear gain is 1 - d / max, so 10 m of 20 and 50 m of 100 both leave
    // one half.
    for (Case c : {Case{0.0f, 20.0f}, Case{0.0f, 100.0f}}) {
        AudioVoice v = ToneVoice(440.0f);
        v.spatialBlend = 1.0f;
        v.rolloffMode = AudioRolloffMode::Linear;
        v.minDistance = c.minDistance;
        v.maxDistance = c.maxDistance;
        v.position = {0.0f, 0.0f, 0.0f};
        v.position.z = 1e-3f;  // right ahead, at the listener
        const double near = Rms(lb.Play(v));
        v.position.z = c.maxDistance * 0.5f;
        const double half = Rms(lb.Play(v));
        // The line would give 1 - 1.5 = -0.5 here, so the gain has to stop at silence.
        v.position.z = c.maxDistance * 1.5f;
        const double beyond = Rms(lb.Play(v));
        // Both ratios divide by this level; with a silent device they would mean nothing.
        ASSERT_GT(near, 0.01) << "the tone should be heard";
        EXPECT_NEAR(half / near, 0.5, 0.02) << "max distance " << c.maxDistance;
        EXPECT_LT(beyond / near, 0.01);
    }
}

TEST(OpenAlLoopback, ListenerVolumeScalesEverythingButWhatIgnoresIt) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    AudioVoice v = ToneVoice(440.0f);
    const double full = Rms(lb.Play(v));
    AudioListenerPose quiet;
    quiet.volume = 0.25f;
    EXPECT_NEAR(Rms(lb.Play(v, quiet)) / full, 0.25, 0.02);
    v.ignoreListenerVolume = true;
    EXPECT_NEAR(Rms(lb.Play(v, quiet)) / full, 1.0, 0.02);
}

TEST(OpenAlLoopback, PitchTwoDoublesTheFrequency) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    for (float hz : {440.0f, 1000.0f}) {
        AudioVoice v = ToneVoice(hz);
        const double base = Frequency(lb.Play(v));
        v.pitch = 2.0f;
        const double doubled = Frequency(lb.Play(v));
        // Checked against the nominal tone first, since the ratio alone would hide an error that
        // shifts both captures alike.
        EXPECT_NEAR(base, hz, hz * 0.01);
        EXPECT_NEAR(doubled / base, 2.0, 0.02) << hz << " Hz";
    }
}

TEST(OpenAlLoopback, MovingTowardTheListenerRaisesThePitch) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    AudioVoice v = ToneVoice(1000.0f);
    v.spatialBlend = 1.0f;
    v.rolloffMode = AudioRolloffMode::Linear;
    v.maxDistance = 1000.0f;
    v.position = {0.0f, 0.0f, 100.0f};
    // The voice is kept through both frames because no speed is ever set: it has to follow from
    // the change of position over the change of the clock.
    AudioVoiceId id = lb.backend->CreateVoice(v);
    lb.backend->EndFrame();
    // One second later it is 30 m nearer: 30 m/s straight at the listener.
    lb.clock += 1.0;
    v.position.z = 70.0f;
    lb.backend->UpdateVoice(id, v);
    lb.backend->EndFrame();
    const double heard = Frequency(lb.Capture());
    // Doppler shift for a source approaching a listener at rest, f × c / (c - v). If c were 343
    // m/s, this would be 1000 × 343 / 313, about 1096 Hz.
    const double expected = 1000.0 * OpenAlBackend::kSpeedOfSound / (OpenAlBackend::kSpeedOfSound - 30.0);
    EXPECT_NEAR(heard, expected, 10.0);
}

TEST(OpenAlLoopback, LowPassAtOneKilohertzCutsAFiveKilohertzToneByFourFifths) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    AudioVoice v = ToneVoice(5000.0f);
    const double open = Rms(lb.Play(v));
    v.lowPass = true;
    v.cutoffFrequency = 1000.0f;
    const double muffled = Rms(lb.Play(v));
    ASSERT_GT(open, 0.01);
    EXPECT_LE(muffled / open, 0.2);
}

TEST(OpenAlLoopback, LowPassKeepsLowTonesAndIsThreeDecibelsDownAtItsCutoff) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    struct Case { float toneHz, cutoffHz, low, high; };
    // A tone at a fifth of the cutoff must pass almost untouched. At the cutoff itself the band
    // 0.66 to 0.76 brackets 0.707, the amplitude ratio for three decibels down.
    for (Case c : {Case{200.0f, 1000.0f, 0.95f, 1.01f}, Case{1000.0f, 1000.0f, 0.66f, 0.76f},
                   Case{2000.0f, 2000.0f, 0.66f, 0.76f}, Case{100.0f, 500.0f, 0.95f, 1.01f}}) {
        AudioVoice v = ToneVoice(c.toneHz);
        const double open = Rms(lb.Play(v));
        v.lowPass = true;
        v.cutoffFrequency = c.cutoffHz;
        const double ratio = Rms(lb.Play(v)) / open;
        EXPECT_GT(ratio, c.low) << c.toneHz << " Hz through " << c.cutoffHz << " Hz";
        EXPECT_LT(ratio, c.high) << c.toneHz << " Hz through " << c.cutoffHz << " Hz";
    }
}

TEST(OpenAlLoopback, TheEnginesSourcesAndFilterPlayThroughTheBackEnd) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    // Kept as a plain pointer because ownership moves to the audio system below, which leaves
    // lb.backend null.
    OpenAlBackend* backend = lb.backend.get();
    Engine engine(EngineOptions{1, false});
    // The back end still reads its clock from lb, which is declared before the engine and so is
    // destroyed after it.
    AudioSystem::Of(engine).SetBackend(std::move(lb.backend));
    GameObject* obj = engine.CreateObject("Music");
    auto* source = obj->AddComponent<AudioSource>(tones::MakeClip("tone", tones::Sine(5000.0f, kClipSeconds, kRate), kRate));
    source->loop = true;
    engine.Step(1, 1.0 / 60);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(backend->voiceCount(), 1);
    backend->device().Render(kSettleFrames);
    // Measures both interleaved channels together, unlike Capture. The muffled level is taken the
    // same way, so the ratio stays fair.
    const double open = Rms(backend->device().Render(kMeasureFrames));
    obj->AddComponent<AudioLowPassFilter>()->SetCutoffFrequency(1000.0f);
    // The filter is added between steps, and this step carries the change to the voice that is
    // already playing.
    engine.Step(1, 1.0 / 60);
    backend->device().Render(kSettleFrames);
    const double muffled = Rms(backend->device().Render(kMeasureFrames));
    EXPECT_LE(muffled / open, 0.2);
    source->Stop();
    // The voice count is read after another step, which lets the audio system act on the stop.
    engine.Step(1, 1.0 / 60);
    EXPECT_EQ(backend->voiceCount(), 0);
}

TEST(OpenAlLowPass, GainHfFollowsTheCutoff) {
    EXPECT_NEAR(OpenAlBackend::LowPassGainHf(OpenAlBackend::kEfxReferenceHz), std::sqrt(0.5f), 1e-6f);
    EXPECT_GT(OpenAlBackend::LowPassGainHf(22000.0f), 0.99f);
    EXPECT_LT(OpenAlBackend::LowPassGainHf(1000.0f), 0.05f);
    // Starting from 0 makes the first comparison require a positive gain; after that each higher
    // cutoff must let strictly more through.
    float last = 0.0f;
    for (float hz : {100.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f}) {
        const float g = OpenAlBackend::LowPassGainHf(hz);
        EXPECT_GT(g, last) << hz;
        last = g;
    }
}

}  // namespace
}  // namespace smk
