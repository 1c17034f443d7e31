#include "engine/resources/AudioClip.h"

#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace smk {

AudioClip::AudioClip(std::string name, double lengthSeconds, int frequency, int channels)
    : name_(std::move(name)), length_(lengthSeconds < 0 ? 0 : lengthSeconds),
      frequency_(frequency > 0 ? frequency : 44100), channels_(channels > 0 ? channels : 1) {}

void AudioClip::SetSamples(std::vector<int16_t> samples) {
    samples_ = std::move(samples);
    length_ = static_cast<double>(samples_.size()) / channels_ / frequency_;
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    if (frames <= 0 || !data) return nullptr;
    auto clip = std::make_shared<AudioClip>(path, 0.0, rate, channels);
    clip->SetSamples(std::vector<int16_t>(data, data + static_cast<size_t>(frames) * static_cast<size_t>(channels)));
    std::free(data);
    return clip;
}

}  // namespace smk
