/*
 * Keeps a wanted state for each voice and brings the OpenAL sources in line with it once per
 * frame. CreateVoice sets up a source with a shared buffer or a stream feed, and UpdateVoice and
 * SetListener only store what is wanted. EndFrame then measures the time step and listener
 * velocity and runs Apply on each voice that can be heard, which sets mix, Doppler, filter and
 * finally play state. Buffers are shared between voices by clip and dropped once their clip is
 * gone.
 */
#include "desktop/OpenAlBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "desktop/SpatialMix.h"
#include "engine/core/Log.h"

namespace smk {

namespace {
// The quietest pitch OpenAL is given; a pitch of 0 holds the sound instead.
constexpr float kMinPitch = 0.01f;
// Frames shorter than this give no usable velocity for the Doppler shift.
constexpr double kMinVelocityDt = 1e-4;

// A steady clock cannot run backwards, so frame times are never negative.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ALenum FormatOf(const AudioClip& clip) { return clip.channels() >= 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
}  // namespace

// The OpenAL listener stays at the origin, at rest, for good. The real listener's pose enters
// through the relative directions and velocities that Apply computes.
OpenAlBackend::OpenAlBackend(std::unique_ptr<OpenAlDevice> device, Log* log, Clock clock)
    : device_(std::move(device)), log_(log), clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {
    // Every source is placed relative to the listener with distance handled by SpatialMix.
    alDistanceModel(AL_NONE);
    // This factor is global, so each voice's own dopplerLevel is applied by scaling its velocity
    // instead.
    alDopplerFactor(1.0f);
    alSpeedOfSound(kSpeedOfSound);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, 1.0f);
}

// Sources go first because OpenAL refuses to delete a buffer that is still attached to one. The
// device is a member and so outlives this body.
OpenAlBackend::~OpenAlBackend() {
    for (auto& [id, v] : voices_) Release(v);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
}

// Frees the OpenAL objects but leaves the map entry to the caller. The feed is detached while its
// source still exists, and destroyed only after the source is gone.
void OpenAlBackend::Release(Voice& v) {
    if (v.source) {
        if (v.feed) v.feed->Detach(v.source);
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    v.feed.reset();
    if (v.filter && device_->efx().available()) device_->efx().DeleteFilters(1, &v.filter);
}

int OpenAlBackend::streamedSamplesHeld() const {
    int n = 0;
    for (const auto& [id, v] : voices_)
        if (v.feed) n += v.feed->heldSamples();
    return n;
}

float OpenAlBackend::LowPassGainHf(float cutoffHz) {
    // The floor of 1 Hz avoids a division by zero. A cutoff of 5000 gives ratio 1 and gain 0.707,
    // and 2500 gives ratio 2 and 1 / sqrt(17), about 0.24.
    const float ratio = kEfxReferenceHz / std::max(cutoffHz, 1.0f);
    const float response = 1.0f / std::sqrt(1.0f + ratio * ratio * ratio * ratio);
    return std::clamp(response, AL_LOWPASS_MIN_GAINHF, AL_LOWPASS_MAX_GAINHF);
}

// Returns 0 for a null or empty clip and when the upload fails. A failure is not stored, so the
// next voice with that clip tries again.
ALuint OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->samples().empty()) return 0;
    auto it = buffers_.find(clip.get());
    // The address alone is not enough: a new clip can be allocated where a freed one was. The weak
    // pointer shows whether the entry belongs to this very clip.
    if (it != buffers_.end() && it->second.clip.lock() == clip) return it->second.id;
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto& s = clip->samples();
    alBufferData(id, FormatOf(*clip), s.data(), static_cast<ALsizei>(s.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

// Hands out a usable id even when no source or sound could be had; such a voice stays in the map
// but is silent. Nothing plays until the next EndFrame.
AudioVoiceId OpenAlBackend::CreateVoice(const AudioVoice& voice) {
    const AudioVoiceId id = nextId_++;
    Voice v;
    v.want = voice;
    const bool streamed = voice.clip && voice.clip->streamed();
    const ALuint buffer = streamed ? 0 : BufferFor(voice.clip);
    if (streamed) v.feed = OpenAlStreamFeed::Open(*voice.clip);
    // Clears an error left by earlier calls, which would otherwise be taken for a failure to
    // create the source.
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        v.source = 0;
        if (!warnedOutOfSources_ && log_) log_->Warning("OpenAL has no more sources; further sounds stay silent");
        warnedOutOfSources_ = true;
    }
    v.heard = v.source != 0 && (buffer != 0 || v.feed != nullptr);
    if (v.source) {
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
        if (buffer) alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    voices_[id] = std::move(v);
    return id;
}

// The buffer or feed chosen in CreateVoice stays as it is, so playing another clip takes a new
// voice. An unknown id is ignored.
void OpenAlBackend::UpdateVoice(AudioVoiceId id, const AudioVoice& voice) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.want = voice;
}

void OpenAlBackend::DestroyVoice(AudioVoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
}

void OpenAlBackend::ApplyFilter(Voice& v) {
    const EfxFunctions& efx = device_->efx();
    if (!efx.available()) return;
    if (!v.want.lowPass) {
        // The filter object is kept for the next time low-pass is switched on; Release deletes it.
        if (v.filter) alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        return;
    }
    if (!v.filter) {
        efx.GenFilters(1, &v.filter);
        efx.Filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }
    efx.Filterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
    efx.Filterf(v.filter, AL_LOWPASS_GAINHF, LowPassGainHf(v.want.cutoffFrequency));
    // A source takes a filter's settings at the moment it is attached, so it must be attached
    // again after each change.
    alSourcei(v.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
}

void OpenAlBackend::Resync(Voice& v) {
    const auto& clip = v.want.clip;
    // Also keeps fmod below from dividing by a zero length.
    if (!clip || clip->length() <= 0.0) return;
    ALfloat at = 0.0f;
    alGetSourcef(v.source, AL_SEC_OFFSET, &at);
    double want = v.want.time;
    if (v.want.loop) want = std::fmod(want, clip->length());
    // For a looping 4 s clip, an engine time of 9 s means 1 s into the clip. A source at 1.1 s is
    // left alone, and one at 1.5 s is moved back to 1 s.
    if (std::fabs(static_cast<double>(at) - want) > kResyncSeconds) alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(want));
}

// The streamed counterpart of the rest of ApplyPlayState. The first call fills the queue at the
// wanted time, and later ones pump it each frame, held or not, before looking at the source's
// state.
void OpenAlBackend::ApplyStreamState(Voice& v, bool hold) {
    const auto& clip = v.want.clip;
    if (!v.started) {
        if (!v.want.loop && clip && v.want.time >= clip->length()) return;
        v.feed->Start(v.source, v.want.time, v.want.loop);
        v.started = true;
        if (!hold) alSourcePlay(v.source);
        return;
    }
    v.feed->Pump(v.source, v.want.loop, hold);
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (hold && state == AL_PLAYING) alSourcePause(v.source);
    if (!hold && state == AL_PAUSED) alSourcePlay(v.source);
    // Drift is only judged while the source plays and the clip has a length to wrap by.
    if (hold || state != AL_PLAYING || !clip || clip->length() <= 0.0) return;
    const double want = v.want.loop ? std::fmod(v.want.time, clip->length()) : v.want.time;
    if (std::fabs(v.feed->Position(v.source) - want) > kStreamResyncSeconds) {
        v.feed->Start(v.source, want, v.want.loop);
        alSourcePlay(v.source);
    }
}

void OpenAlBackend::ApplyPlayState(Voice& v) {
    // OpenAL needs a pitch above zero, so a near-zero one pauses the source, while Apply still
    // hands over the floor value.
    const bool hold = v.want.paused || std::fabs(v.want.pitch) < kMinPitch;
    if (v.feed) {
        ApplyStreamState(v, hold);
        return;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (!v.started) {
        const auto& clip = v.want.clip;
        // A one-shot voice already at or past its end is not started, and is tested again next
        // frame in case its time was moved back.
        if (!v.want.loop && clip && v.want.time >= clip->length()) return;
        alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(clip && v.want.loop ? std::fmod(v.want.time, clip->length())
                                                                                   : v.want.time));
        v.started = true;
        if (!hold) alSourcePlay(v.source);
        return;
    }
    if (hold && state == AL_PLAYING) alSourcePause(v.source);
    if (!hold && state == AL_PAUSED) alSourcePlay(v.source);
    // The state was read before the calls above, so a source resumed in this frame is first
    // checked for drift in the next one.
    if (!hold && state == AL_PLAYING) Resync(v);
}

// Play state comes last so that a starting source already has its gain, pitch, position and
// filter.
void OpenAlBackend::Apply(Voice& v, const Vector3& listenerVelocity, double dt) {
    const VoiceMix mix = SpatialMix::Mix(v.want, listener_);
    alSourcef(v.source, AL_GAIN, mix.gain);
    // A streamed clip loops by reading its file from the start again, not on the source.
    alSourcei(v.source, AL_LOOPING, v.want.loop && !v.feed ? AL_TRUE : AL_FALSE);
    // Negative pitch (playing backwards) is not something OpenAL does; it plays forwards.
    alSourcef(v.source, AL_PITCH, std::max(std::fabs(v.want.pitch), kMinPitch));
    alSource3f(v.source, AL_POSITION, mix.alDirection.x, mix.alDirection.y, mix.alDirection.z);
    Vector3 velocity;
    // Without a previous position or a long enough step the velocity stays zero, which means no
    // Doppler shift.
    if (mix.positional && v.hasLastPosition && dt > kMinVelocityDt) {
        // The listener's velocity is subtracted here because OpenAL's listener never moves. A
        // source and listener both doing 10 m/s the same way give zero.
        const Vector3 world = (v.want.position - v.lastPosition) / static_cast<float>(dt) - listenerVelocity;
        // Turned into the listener's frame, since the source is marked as relative to it. A
        // negative dopplerLevel counts as 0.
        velocity = SpatialMix::ToOpenAl(Quaternion::Inverse(listener_.rotation) * world) * std::max(0.0f, v.want.dopplerLevel);
    }
    alSource3f(v.source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    // Recorded for non-positional voices too, so one that becomes positional has a point to
    // measure from.
    v.lastPosition = v.want.position;
    v.hasLastPosition = true;
    ApplyFilter(v);
    ApplyPlayState(v);
}

void OpenAlBackend::EndFrame() {
    const double now = clock_();
    // A negative lastFrameTime_ marks the first frame, so the clock must not return negative
    // times.
    const double dt = lastFrameTime_ < 0.0 ? 0.0 : now - lastFrameTime_;
    Vector3 listenerVelocity;
    if (lastFrameTime_ >= 0.0 && dt > kMinVelocityDt)
        listenerVelocity = (listener_.position - lastListenerPosition_) / static_cast<float>(dt);
    for (auto& [id, v] : voices_)
        if (v.heard) Apply(v, listenerVelocity, dt);
    lastListenerPosition_ = listener_.position;
    lastFrameTime_ = now;
    CollectBuffers();
}

// Entries hold their clips weakly, so caching a buffer never keeps a clip alive. erase returns the
// next entry, which is why the loop advances only in the other branch.
void OpenAlBackend::CollectBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace smk
