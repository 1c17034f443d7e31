#pragma once
// Feeds one OpenAL source from a streamed clip: a few short buffers queued on the source and
// refilled from the file as each one is played, so a track of minutes holds well under a second
// of samples in memory.
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/OpenAlDevice.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/AudioStream.h"

namespace smk {

class OpenAlStreamFeed {
public:
    static constexpr int kBufferCount = 4;
    static constexpr int kBufferFrames = 8192;

    // Null when the clip's file cannot be opened.
    static std::unique_ptr<OpenAlStreamFeed> Open(const AudioClip& clip);
    ~OpenAlStreamFeed();
    OpenAlStreamFeed(const OpenAlStreamFeed&) = delete;
    OpenAlStreamFeed& operator=(const OpenAlStreamFeed&) = delete;

    // Fills and queues every buffer from `seconds` into the clip on `source` (which it stops and
    // empties first).
    void Start(ALuint source, double seconds, bool loop);
    // Refills the buffers the source has finished; restarts a source that ran dry while there is
    // more to play. Call once a frame.
    void Pump(ALuint source, bool loop, bool hold);
    // Seconds into the clip that the source is playing now.
    double Position(ALuint source) const;
    // Releases the buffers from the source (before it is deleted).
    void Detach(ALuint source);
    // Samples held in memory by the queue (for the memory check).
    int heldSamples() const { return kBufferCount * kBufferFrames * stream_->channels(); }

private:
    explicit OpenAlStreamFeed(std::unique_ptr<AudioStream> stream);
    // Reads the next piece into `buffer`; false at the end of a clip that does not loop.
    bool Fill(ALuint buffer, bool loop);
    void Unqueue(ALuint source);

    std::unique_ptr<AudioStream> stream_;
    ALuint buffers_[kBufferCount] = {};
    std::vector<int16_t> scratch_;
    std::vector<int64_t> queuedStarts_;  // the clip frame each queued buffer starts at, oldest first
    int64_t readFrame_ = 0;              // the clip frame the next read starts at
};

}  // namespace smk
