/*
 * Computes sounds as 16-bit samples. Sine, EngineHum, Horn and Click size their buffer with
 * FrameCount, evaluate a formula at each frame's time and store the result through ToSample, with
 * no state kept between calls. MakeClip wraps such a buffer in an AudioClip.
 */
#include "desktop/ToneGenerator.h"

#include <algorithm>
#include <cmath>

namespace smk::tones {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kFullScale = 32767.0f;
// The hum's harmonics and their strengths: a low, round engine note.
constexpr float kHumHarmonics[] = {1.0f, 0.5f, 0.3f, 0.15f};
constexpr float kHumThrobHz = 6.0f;
constexpr float kHumThrobDepth = 0.15f;
// Two notes a minor third apart, like a European car horn.
constexpr float kHornLowHz = 392.0f;
constexpr float kHornHighHz = 466.0f;
constexpr double kHornEdgeSeconds = 0.02;
constexpr double kClickSeconds = 0.03;
constexpr float kClickHz = 2200.0f;
constexpr float kClickDecay = 180.0f;

// Clamping comes first because a value beyond full scale would not fit in 16 bits; 1.0 becomes
// 32767 and -1.0 becomes -32767.
int16_t ToSample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * kFullScale)); }

size_t FrameCount(double seconds, int rate) {
    return static_cast<size_t>(std::max(0.0, std::round(seconds * static_cast<double>(std::max(rate, 1)))));
}
}  // namespace

std::vector<int16_t> Sine(float hz, double seconds, int rate, float amplitude) {
    std::vector<int16_t> out(FrameCount(seconds, rate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = ToSample(amplitude * std::sin(kTwoPi * hz * static_cast<double>(i) / rate));
    return out;
}

std::vector<int16_t> EngineHum(float hz, double seconds, int rate, float amplitude) {
    // Round to whole cycles of both the note and the throb so the loop point is seamless.
    const double cycles = std::max(1.0, std::round(seconds * kHumThrobHz));
    const double length = cycles / kHumThrobHz;
    // Asked for 0.9 s at 50 Hz, the throb gets 5 cycles and the loop lasts 0.833 s; the note is
    // then rounded to 42 cycles, or 50.4 Hz. The harmonics are whole multiples of it, so they
    // close the loop too.
    const double noteHz = std::round(hz * length) / length;
    std::vector<int16_t> out(FrameCount(length, rate));
    float norm = 0.0f;
    for (float h : kHumHarmonics) norm += h;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (size_t k = 0; k < std::size(kHumHarmonics); ++k)
            v += kHumHarmonics[k] * std::sin(kTwoPi * noteHz * static_cast<double>(k + 1) * t);
        // Swings between 0.85 and 1, so the throb only ever lowers the level.
        const double throb = 1.0 - kHumThrobDepth * (0.5 + 0.5 * std::sin(kTwoPi * kHumThrobHz * t));
        // Dividing by the summed strengths, 1.95, keeps the mixed harmonics within -1..1.
        out[i] = ToSample(amplitude * throb * v / norm);
    }
    return out;
}

std::vector<int16_t> Horn(double seconds, int rate, float amplitude) {
    std::vector<int16_t> out(FrameCount(seconds, rate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Ramps up over the first 0.02 s and down over the last: at 0.005 s the gain is 0.25.
        const double edge = std::min({1.0, t / kHornEdgeSeconds, (seconds - t) / kHornEdgeSeconds});
        // tanh squares the sines off a little: the brassy buzz of a horn.
        const double v = std::tanh(2.5 * std::sin(kTwoPi * kHornLowHz * t)) + std::tanh(2.5 * std::sin(kTwoPi * kHornHighHz * t));
        out[i] = ToSample(amplitude * 0.5 * edge * v);
    }
    return out;
}

std::vector<int16_t> Click(int rate, float amplitude) {
    std::vector<int16_t> out(FrameCount(kClickSeconds, rate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The decay has brought the level down to about 0.5% by 0.03 s, so cutting the sound there
        // leaves hardly a step.
        out[i] = ToSample(amplitude * std::exp(-kClickDecay * t) * std::sin(kTwoPi * kClickHz * t));
    }
    return out;
}

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<int16_t> samples, int rate) {
    // Taken from the sample count, because EngineHum may return a different duration than it was
    // asked for.
    const double length = static_cast<double>(samples.size()) / std::max(rate, 1);
    auto clip = std::make_shared<AudioClip>(std::move(name), length, rate, 1);
    clip->SetSamples(std::move(samples));
    return clip;
}

}  // namespace smk::tones
