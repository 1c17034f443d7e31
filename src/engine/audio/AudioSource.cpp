/*
 * Keeps a source's playback state as nanosecond positions on the engine's unscaled clock, without
 * touching a back end. Play, SetTime and the others only change this state; the audio system then
 * calls Advance and mirrors the result in voices. A changed generation_ tells it to replace the
 * main voice instead of updating it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace smk {

namespace {
int64_t LengthNs(const AudioClip& clip) { return Time::ToNanoseconds(clip.length()); }

// Moves a playback point on by `elapsedNs` of real time at `pitch`; false once a clip that does
// not loop has reached its end. Frame lengths that are not whole nanoseconds count as reaching it.
bool Move(int64_t& positionNs, int64_t elapsedNs, float pitch, int64_t lengthNs, bool loop) {
    // Only the size of the pitch counts: 16 ms at pitch -2 moves the point 32 ms forward, and
    // pitch 0 holds it still.
    positionNs += static_cast<int64_t>(std::llround(static_cast<double>(elapsedNs) * std::fabs(pitch)));
    if (positionNs + Time::kToleranceNs < lengthNs) return true;
    if (!loop) return false;
    // Keeps the overshoot so loops stay in time: 10.5 s into a 10 s clip becomes 0.5 s. An empty
    // clip would otherwise divide by zero.
    positionNs = lengthNs > 0 ? positionNs % lengthNs : 0;
    return true;
}
}  // namespace

// Setting the same clip again leaves it playing. A different one also ends the one-shots, through
// Stop.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { pitch_ = std::clamp(p, kMinPitch, kMaxPitch); }
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = std::clamp(b, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float d) { minDistance_ = std::max(d, 0.0f); }
void AudioSource::SetMaxDistance(float d) { maxDistance_ = std::max(d, 0.0f); }

bool AudioSource::CanPlay() const {
    // Asked before its own OnEnable has run (another component's Awake in the same template) the
    // source still plays as long as it and its object are switched on.
    return enabled() && gameObject().activeInHierarchy() && !gameObject().pendingDestroy;
}

int64_t AudioSource::Now() const { return engine().time().unscaledTimeNs(); }

void AudioSource::EnsureRegistered() { AudioSystem::Of(engine()).Register(this); }

void AudioSource::Play() {
    if (!CanPlay()) {
        engine().log().Warning("Cannot play the switched-off audio source on " + gameObject().name());
        return;
    }
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    // Clamped again because the clip may have changed since SetTime. The start point is used once;
    // the Play after this one begins at 0.
    positionNs_ = std::clamp<int64_t>(startNs_, 0, LengthNs(*clip_));
    startNs_ = 0;
    // Without this stamp the next Advance would count the time spent stopped as played.
    lastNs_ = Now();
    ++generation_;
    EnsureRegistered();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    positionNs_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

// Restamps the clock so that paused time since the last Advance is not played.
void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    lastNs_ = Now();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!CanPlay()) {
        engine().log().Warning("Cannot play a one-shot on the switched-off audio source on " + gameObject().name());
        return;
    }
    OneShot shot;
    shot.id = nextShotId_++;
    shot.clip = std::move(clip);
    // Negative scales become silence, while scales above 1 are kept.
    shot.volumeScale = std::max(volumeScale, 0.0f);
    shot.lastNs = Now();
    oneShots_.push_back(std::move(shot));
    EnsureRegistered();
}

double AudioSource::time() const { return Time::ToSeconds(playing_ ? positionNs_ : startNs_); }

// Without a clip the length is 0, so the time becomes 0. On a 10 s clip, 12 s becomes 10 s. While
// playing, the new generation makes the voice restart at the new point.
void AudioSource::SetTime(double seconds) {
    const int64_t length = clip_ ? LengthNs(*clip_) : 0;
    const int64_t at = std::clamp<int64_t>(Time::ToNanoseconds(std::max(seconds, 0.0)), 0, length);
    if (!playing_) {
        startNs_ = at;
        return;
    }
    positionNs_ = at;
    ++generation_;
}

// The time stamps move on even while frozen, so a pause is dropped rather than caught up later.
// One-shots carry their own stamp because each may start in the middle of a frame.
void AudioSource::Advance(int64_t nowNs, bool listenerPaused) {
    const bool frozen = paused_ || (listenerPaused && !ignoreListenerPause);
    const int64_t elapsed = std::max<int64_t>(nowNs - lastNs_, 0);
    lastNs_ = nowNs;
    if (playing_ && !frozen && clip_ && !Move(positionNs_, elapsed, pitch_, LengthNs(*clip_), loop)) {
        playing_ = false;
        positionNs_ = 0;
    }
    for (OneShot& s : oneShots_) {
        const int64_t shotElapsed = std::max<int64_t>(nowNs - s.lastNs, 0);
        s.lastNs = nowNs;
        // An emptied clip marks a finished shot; removal waits until after the loop, which is
        // still walking the vector.
        if (!frozen && !Move(s.positionNs, shotElapsed, pitch_, LengthNs(*s.clip), false)) s.clip.reset();
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip; });
}

void AudioSource::OnEnable() {
    EnsureRegistered();
    // A source that another component already started before this ran is not restarted.
    if (playOnAwake && clip_ && !playing_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Get avoids creating an audio system just to leave it.
    if (auto* system = engine().services().Get<AudioSystem>()) system->Unregister(this);
}

}  // namespace smk
