/*
 * Wraps one stb_vorbis decoder: opening it reads the format and length, Read pulls frames, and
 * Seek moves the position Read continues from. Lengths and positions count frames, one sample per
 * channel. The object owns the decoder and closes it when destroyed.
 */
#include "engine/resources/AudioStream.h"

#include <algorithm>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace smk {

std::unique_ptr<AudioStream> AudioStream::OpenOgg(const std::string& path) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!v) return nullptr;
    return std::unique_ptr<AudioStream>(new AudioStream(v));
}

AudioStream::AudioStream(stb_vorbis* v) : vorbis_(v) {
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    channels_ = info.channels;
    frequency_ = static_cast<int>(info.sample_rate);
    lengthFrames_ = stb_vorbis_stream_length_in_samples(v);
}

AudioStream::~AudioStream() { stb_vorbis_close(vorbis_); }

int AudioStream::Read(int16_t* out, int frames) {
    if (frames <= 0 || channels_ <= 0) return 0;
    // The decoder takes the room in samples but returns frames: 4096 stereo frames need space for
    // 8192 samples.
    return stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out, frames * channels_);
}

bool AudioStream::Seek(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, lengthFrames_);
    // The end maps to the last frame: in a file of 1000 frames, Seek(5000) goes to 999.
    if (frame >= lengthFrames_) return stb_vorbis_seek(vorbis_, static_cast<unsigned>(lengthFrames_ > 0 ? lengthFrames_ - 1 : 0)) != 0;
    return stb_vorbis_seek(vorbis_, static_cast<unsigned>(frame)) != 0;
}

}  // namespace smk
