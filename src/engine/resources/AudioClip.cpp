/*
 * Makes clips in two forms: decoded clips hold their samples, streamed ones only a length and the
 * path to reopen. LoadOggAuto picks between them by length. OpenStream gives each caller its own
 * reader, with its own position.
 */
#include "engine/resources/AudioClip.h"

#include <cstdlib>

#include "engine/resources/AudioStream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace smk {

// A rate or channel count of zero or less is replaced, so SetSamples can divide by both.
AudioClip::AudioClip(std::string name, double lengthSeconds, int frequency, int channels)
    : name_(std::move(name)), length_(lengthSeconds < 0 ? 0 : lengthSeconds),
      frequency_(frequency > 0 ? frequency : 44100), channels_(channels > 0 ? channels : 1) {}

void AudioClip::SetSamples(std::vector<int16_t> samples) {
    samples_ = std::move(samples);
    // The count covers all channels: 176400 stereo samples at 44100 Hz give 2 seconds.
    length_ = static_cast<double>(samples_.size()) / channels_ / frequency_;
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    if (frames <= 0 || !data) return nullptr;
    auto clip = std::make_shared<AudioClip>(path, 0.0, rate, channels);
    clip->SetSamples(std::vector<int16_t>(data, data + static_cast<size_t>(frames) * static_cast<size_t>(channels)));
    // The decoder allocated this buffer with malloc, and the clip already holds its own copy.
    std::free(data);
    return clip;
}

// The stream opened here only supplies the format and length, and closes on return.
std::shared_ptr<AudioClip> AudioClip::OpenOggStream(const std::string& path) {
    auto stream = AudioStream::OpenOgg(path);
    if (!stream || stream->frequency() <= 0 || stream->channels() <= 0) return nullptr;
    const double length = static_cast<double>(stream->lengthFrames()) / stream->frequency();
    auto clip = std::make_shared<AudioClip>(path, length, stream->frequency(), stream->channels());
    clip->streamPath_ = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadOggAuto(const std::string& path) {
    auto streamed = OpenOggStream(path);
    // A clip of exactly 20 seconds is still decoded whole.
    if (streamed && streamed->length() > kStreamAboveSeconds) return streamed;
    return LoadOgg(path);
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    return streamed() ? AudioStream::OpenOgg(streamPath_) : nullptr;
}

}  // namespace smk
