/*
 * Plays a long clip through a short queue of 16-bit buffers. Start seeks the stream and queues the
 * first buffers without playing the source, Pump swaps played buffers for newly read ones, and
 * Position turns the source's offset into clip time. Fill, used by both Start and Pump, records
 * the clip frame at which a buffer begins, so queuedStarts_ has to stay in step with the source's
 * queue: one entry added per filled buffer, the oldest removed per unqueued one.
 */
#include "desktop/OpenAlStreamFeed.h"

#include <algorithm>
#include <cmath>

namespace smk {

std::unique_ptr<OpenAlStreamFeed> OpenAlStreamFeed::Open(const AudioClip& clip) {
    auto stream = clip.OpenStream();
    if (!stream || stream->channels() <= 0 || stream->channels() > 2) return nullptr;
    return std::unique_ptr<OpenAlStreamFeed>(new OpenAlStreamFeed(std::move(stream)));
}

OpenAlStreamFeed::OpenAlStreamFeed(std::unique_ptr<AudioStream> stream) : stream_(std::move(stream)) {
    alGenBuffers(kBufferCount, buffers_);
    scratch_.resize(static_cast<size_t>(kBufferFrames) * static_cast<size_t>(stream_->channels()));
}

OpenAlStreamFeed::~OpenAlStreamFeed() { alDeleteBuffers(kBufferCount, buffers_); }

bool OpenAlStreamFeed::Fill(ALuint buffer, bool loop) {
    int frames = stream_->Read(scratch_.data(), kBufferFrames);
    // A looping clip starts over when a read finds nothing left, and readFrame_ goes back to 0
    // with the stream so that the recorded starts stay inside the clip.
    if (frames <= 0 && loop && stream_->lengthFrames() > 0) {
        stream_->Seek(0);
        readFrame_ = 0;
        frames = stream_->Read(scratch_.data(), kBufferFrames);
    }
    if (frames <= 0) return false;
    const ALenum format = stream_->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, scratch_.data(),
                 static_cast<ALsizei>(static_cast<size_t>(frames) * static_cast<size_t>(stream_->channels()) * sizeof(int16_t)),
                 stream_->frequency());
    queuedStarts_.push_back(readFrame_);
    readFrame_ += frames;
    return true;
}

void OpenAlStreamFeed::Unqueue(ALuint source) {
    // Only processed buffers can be unqueued, and stopping a playing source marks its whole queue
    // as processed.
    alSourceStop(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    while (queued-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
    }
    queuedStarts_.clear();
}

void OpenAlStreamFeed::Start(ALuint source, double seconds, bool loop) {
    Unqueue(source);
    alSourcei(source, AL_BUFFER, 0);
    // A source that loops by itself would repeat its queue and never report a buffer as processed;
    // Fill does the looping instead.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    const int64_t length = stream_->lengthFrames();
    int64_t frame = static_cast<int64_t>(std::llround(seconds * stream_->frequency()));
    // A looping start past the end wraps: at 44100 Hz, 12 s into a 10 s clip is 529200 % 441000 =
    // 88200, or 2 s. Without looping it is clamped to the clip's end.
    if (loop && length > 0) frame %= length;
    frame = std::clamp<int64_t>(frame, 0, length);
    stream_->Seek(frame);
    readFrame_ = frame;
    for (ALuint b : buffers_) {
        if (!Fill(b, loop)) break;
        alSourceQueueBuffers(source, 1, &b);
    }
}

void OpenAlStreamFeed::Pump(ALuint source, bool loop, bool hold) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
        if (!queuedStarts_.empty()) queuedStarts_.erase(queuedStarts_.begin());
        // A buffer that gets no new samples stays out of the queue, which is how a clip that does
        // not loop runs out.
        if (Fill(b, loop)) alSourceQueueBuffers(source, 1, &b);
    }
    ALint state = AL_INITIAL, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // A frame that came too late lets the queue run dry; play on once it is filled again.
    if (!hold && state == AL_STOPPED && queued > 0) alSourcePlay(source);
}

double OpenAlStreamFeed::Position(ALuint source) const {
    if (queuedStarts_.empty() || stream_->frequency() <= 0) return static_cast<double>(readFrame_) / std::max(1, stream_->frequency());
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the oldest buffer still queued, so that buffer's start is the base:
    // 16384 + 4410 at 44100 Hz is about 0.47 s.
    return static_cast<double>(queuedStarts_.front() + offset) / stream_->frequency();
}

void OpenAlStreamFeed::Detach(ALuint source) {
    Unqueue(source);
    alSourcei(source, AL_BUFFER, 0);
}

}  // namespace smk
