// The game's music as the player hears it, measured on OpenAL Soft's loopback device: a committed
// track streamed from its file without gaps and with well under a second of it in memory, and the
// speed coupling's two ends — muffled and quieter at a standstill, full and open from 60 km/h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicManager.h"
#include "desktop/OpenAlBackend.h"
#include "engine/resources/AudioClip.h"

namespace smk {
namespace {

constexpr int kRate = 48000;
constexpr int kChunkFrames = 1600;  // a 30 Hz frame of the game
const std::string kTrack = std::string(SMK_SOURCE_DIR) + "/assets/Musics/Music0.ogg";

struct Loopback {
    std::unique_ptr<OpenAlBackend> backend;
    double clock = 0.0;
    Loopback() {
        std::string error;
        auto dev = OpenAlDevice::OpenLoopback(kRate, error);
        if (dev) backend = std::make_unique<OpenAlBackend>(std::move(dev), nullptr, [this] { return clock; });
    }
    // Left channel of `seconds` of the mix, with the back end's frame end between game frames.
    std::vector<float> Render(AudioVoiceId id, AudioVoice& voice, double seconds) {
        std::vector<float> left;
        const int chunks = static_cast<int>(seconds * kRate / kChunkFrames);
        for (int c = 0; c < chunks; ++c) {
            backend->UpdateVoice(id, voice);
            backend->EndFrame();
            const std::vector<float> stereo = backend->device().Render(kChunkFrames);
            for (int i = 0; i < kChunkFrames; ++i) left.push_back(stereo[static_cast<size_t>(i) * 2]);
            voice.time += static_cast<double>(kChunkFrames) / kRate;
            clock += static_cast<double>(kChunkFrames) / kRate;
        }
        return left;
    }
};

#define REQUIRE_LOOPBACK(lb) \
    if (!(lb).backend) GTEST_SKIP() << "OpenAL Soft's loopback device is missing"

double Rms(const std::vector<float>& s, size_t from = 0, size_t to = 0) {
    if (to == 0 || to > s.size()) to = s.size();
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The part of the signal above `hz`: a second-order high-pass (a biquad of the audio cookbook).
std::vector<float> HighPass(const std::vector<float>& x, double hz) {
    const double w = 2.0 * M_PI * hz / kRate, alpha = std::sin(w) / (2.0 * std::sqrt(0.5)), c = std::cos(w);
    const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    std::vector<float> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double out = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x[i], y2 = y1, y1 = out;
        y[i] = static_cast<float>(out);
    }
    return y;
}

TEST(MusicLoopback, ACommittedTrackStreamsWithoutGapsAndWithoutBeingHeldWhole) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    auto clip = AudioClip::LoadOggAuto(kTrack);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->samples().empty());
    AudioVoice v;
    v.clip = clip;
    v.time = 10.0;
    const AudioVoiceId id = lb.backend->CreateVoice(v);
    const std::vector<float> heard = lb.Render(id, v, 6.0);
    const int held = lb.backend->streamedSamplesHeld();
    EXPECT_GT(held, 0);
    EXPECT_LT(held, clip->frequency() * clip->channels()) << "under a second of the track in memory";
    // Every tenth of a second carries music: the queue never ran dry.
    const size_t window = kRate / 10;
    for (size_t at = window; at + window <= heard.size(); at += window)
        ASSERT_GT(Rms(heard, at, at + window), 0.002) << "silence at " << static_cast<double>(at) / kRate << " s";
    lb.backend->DestroyVoice(id);
}

TEST(MusicLoopback, AtAStandstillTheMusicIsMuffledAndQuieterAndOpenFromSixtyKmh) {
    Loopback lb;
    REQUIRE_LOOPBACK(lb);
    auto clip = AudioClip::LoadOggAuto(kTrack);
    ASSERT_TRUE(clip);
    struct Heard {
        double total, above4k;
    };
    auto listen = [&](float speed) {
        AudioVoice v;
        v.clip = clip;
        v.time = 24.0;  // the drive section: drums, bass, chords and lead
        v.volume = MusicManager::VolumeForSpeed(speed);
        v.lowPass = true;
        v.cutoffFrequency = MusicManager::CutoffForSpeed(speed);
        const AudioVoiceId id = lb.backend->CreateVoice(v);
        std::vector<float> s = lb.Render(id, v, 3.0);
        lb.backend->DestroyVoice(id);
        s.erase(s.begin(), s.begin() + kRate / 5);  // the filter's and gain's ramps settle
        return Heard{Rms(s), Rms(HighPass(s, 4000.0))};
    };
    const Heard still = listen(0.0f), fast = listen(90.0f);
    ASSERT_GT(fast.total, 0.01) << "the track should be heard";
    const double brightStill = still.above4k / still.total, brightFast = fast.above4k / fast.total;
    std::printf("standstill: rms %.4f, above 4 kHz %.5f (%.1f %% of it); 90 km/h: rms %.4f, above 4 kHz %.5f (%.1f %%)\n",
                still.total, still.above4k, 100 * brightStill, fast.total, fast.above4k, 100 * brightFast);
    EXPECT_LT(still.above4k / fast.above4k, 0.4 * 0.25) << "above 4 kHz falls by far more than the volume";
    EXPECT_LT(brightStill, brightFast * 0.25) << "the standstill's music is muffled";
    EXPECT_LT(still.total / fast.total, 0.4 * 1.05) << "and at most 40 % as loud";
}

}  // namespace
}  // namespace smk
