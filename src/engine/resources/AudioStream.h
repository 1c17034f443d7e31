#pragma once
// An Ogg Vorbis file read a piece at a time, so a long sound (the music) never sits whole in
// memory: the OpenAL back end pulls the next few thousand frames whenever a queued buffer is done.
#include <cstdint>
#include <memory>
#include <string>

struct stb_vorbis;

namespace smk {

class AudioStream {
public:
    // Null when the file cannot be opened as Ogg Vorbis.
    static std::unique_ptr<AudioStream> OpenOgg(const std::string& path);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int64_t lengthFrames() const { return lengthFrames_; }
    // Reads up to `frames` interleaved 16-bit frames into `out`; 0 at the end of the file.
    int Read(int16_t* out, int frames);
    // Moves to `frame` (kept within the file); false when the file cannot seek.
    bool Seek(int64_t frame);

private:
    explicit AudioStream(stb_vorbis* v);
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    int frequency_ = 0;
    int64_t lengthFrames_ = 0;
};

}  // namespace smk
