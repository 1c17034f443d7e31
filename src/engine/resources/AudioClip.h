#pragma once
// A sound: its length and, when decoded, its samples. The null audio back end needs only the
// length, so a source reports "playing" for as long as a real one would.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace smk {

class AudioStream;

class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, int frequency = 44100, int channels = 1);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Interleaved 16-bit samples; empty for clips that only carry a length.
    const std::vector<int16_t>& samples() const { return samples_; }
    void SetSamples(std::vector<int16_t> samples);

    // Decodes an Ogg Vorbis file; null when it cannot be read.
    static std::shared_ptr<AudioClip> LoadOgg(const std::string& path);
    // An Ogg Vorbis file played from disk a piece at a time (no samples held); null when it
    // cannot be read.
    static std::shared_ptr<AudioClip> OpenOggStream(const std::string& path);
    // Files longer than this are streamed rather than decoded whole.
    static constexpr double kStreamAboveSeconds = 20.0;
    // Decodes short files whole and streams long ones.
    static std::shared_ptr<AudioClip> LoadOggAuto(const std::string& path);

    bool streamed() const { return !streamPath_.empty(); }
    // A fresh reader of a streamed clip, at its start; null for other clips.
    std::unique_ptr<AudioStream> OpenStream() const;

private:
    std::string name_;
    double length_;
    int frequency_;
    int channels_;
    std::vector<int16_t> samples_;
    std::string streamPath_;
};

}  // namespace smk
