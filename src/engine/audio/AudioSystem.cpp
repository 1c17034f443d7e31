/*
 * Mirrors the state of the registered sources in back end voices. Components register themselves,
 * and each FrameEnd advances every live source, then creates, updates or destroys its voices to
 * match. An Entry ties a source to its voice ids, where a main id of 0 means no voice. Voice ids
 * belong to the current back end, so they must be destroyed before it is replaced.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace smk {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* s = engine.services().Get<AudioSystem>()) return *s;
    auto s = std::make_shared<AudioSystem>(engine, std::make_unique<NullAudioBackend>());
    engine.services().Set<AudioSystem>(s);
    return *s;
}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<IAudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    // The engine and the inspector callbacks hold this object's address, so the destructor has to
    // undo all three registrations.
    engine_.AddSystem(this);
    // Scene fades drive the listener volume; scripts read it to check them.
    engine_.inspector().Publish(kVolumeName, nullptr, [this] { return InspectValue{static_cast<double>(listener_.volume())}; });
    engine_.inspector().Publish(kPauseName, nullptr, [this] { return InspectValue{listener_.pause()}; });
}

AudioSystem::~AudioSystem() {
    for (Entry& e : entries_) DestroyVoices(e);
    engine_.inspector().Unpublish(kVolumeName);
    engine_.inspector().Unpublish(kPauseName);
    engine_.RemoveSystem(this);
}

// Clearing the ids through the old back end makes the next FrameEnd create each sound anew at its
// current time.
void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    for (Entry& e : entries_) DestroyVoices(e);
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioListener* AudioSystem::activeListener() const {
    for (auto& l : listeners_)
        if (AudioListener* a = l.Get()) return a;
    return nullptr;
}

std::vector<AudioSource*> AudioSystem::sources() const {
    std::vector<AudioSource*> out;
    for (auto& e : entries_)
        if (AudioSource* s = e.source.Get()) out.push_back(s);
    return out;
}

// Both tests are needed: a new source can be allocated at a freed one's address, where the key
// matches but the old Ref is dead.
void AudioSystem::Register(AudioSource* source) {
    if (!source) return;
    for (auto& e : entries_)
        if (e.key == source && e.source.Get() == source) return;
    Entry e;
    e.source = source;
    e.key = source;
    entries_.push_back(std::move(e));
}

// Compares the raw key without following it, so the entry's Ref need not still resolve.
void AudioSystem::Unregister(AudioSource* source) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key != source) continue;
        DestroyVoices(*it);
        entries_.erase(it);
        return;
    }
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (!listener) return;
    for (auto& l : listeners_)
        if (l.Get() == listener) return;
    listeners_.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    // Sweeps out listeners that have been freed along with the one leaving.
    std::erase_if(listeners_, [listener](const Ref<AudioListener>& l) { return !l || l.Get() == listener; });
}

void AudioSystem::DestroyVoices(Entry& e) {
    if (e.main) backend_->DestroyVoice(e.main);
    e.main = 0;
    for (auto& [shot, voice] : e.shots) backend_->DestroyVoice(voice);
    e.shots.clear();
}

// Muting sends volume 0 instead of stopping, so the playback point keeps moving. Listener volume
// is not multiplied in here; it goes to the back end with the pose.
AudioVoice AudioSystem::VoiceOf(const AudioSource& s) const {
    AudioVoice v;
    v.clip = s.clip();
    v.time = s.time();
    v.volume = s.mute ? 0.0f : s.volume();
    v.pitch = s.pitch();
    v.loop = s.loop;
    v.paused = s.paused_ || (listener_.pause() && !s.ignoreListenerPause);
    v.ignoreListenerVolume = s.ignoreListenerVolume;
    v.spatialBlend = s.spatialBlend();
    v.minDistance = s.minDistance();
    v.maxDistance = s.maxDistance();
    v.rolloffMode = s.rolloffMode;
    v.dopplerLevel = s.dopplerLevel;
    v.priority = s.priority;
    v.position = s.transform().position();
    // A filter that is switched off leaves the voice's low-pass fields at their defaults.
    if (auto* filter = s.GetComponent<AudioLowPassFilter>(); filter && filter->isActiveAndEnabled()) {
        v.lowPass = true;
        v.cutoffFrequency = filter->cutoffFrequency();
        v.lowpassResonanceQ = filter->lowpassResonanceQ();
    }
    return v;
}

// Tests playing_ rather than isPlaying(), so a paused source keeps its voice and can resume it.
// The voice is replaced only when the generation differs, as after Play or a SetTime during
// playback.
void AudioSystem::SyncMain(Entry& e, const AudioSource& s) {
    const bool wanted = s.playing_ && s.clip();
    if (!wanted) {
        if (e.main) backend_->DestroyVoice(e.main);
        e.main = 0;
        return;
    }
    const AudioVoice v = VoiceOf(s);
    if (e.main && e.generation == s.playGeneration()) {
        backend_->UpdateVoice(e.main, v);
        return;
    }
    if (e.main) backend_->DestroyVoice(e.main);
    e.main = backend_->CreateVoice(v);
    e.generation = s.playGeneration();
}

// Matches shots to voices by id. If voices 1 and 2 exist and the source now holds shots 2 and 3,
// voice 2 is updated and moved to kept, 3 is created, and 1, left over in e.shots, is destroyed.
void AudioSystem::SyncOneShots(Entry& e, const AudioSource& s) {
    if (s.oneShots().empty() && e.shots.empty()) return;
    const AudioVoice base = VoiceOf(s);
    std::map<uint64_t, AudioVoiceId> kept;
    for (const AudioSource::OneShot& shot : s.oneShots()) {
        AudioVoice v = base;
        v.clip = shot.clip;
        v.time = Time::ToSeconds(shot.positionNs);
        // The base volume is already 0 for a muted source, so its one-shots fall silent too.
        v.volume = base.volume * shot.volumeScale;
        v.loop = false;
        v.oneShot = true;
        auto it = e.shots.find(shot.id);
        if (it == e.shots.end()) {
            kept[shot.id] = backend_->CreateVoice(v);
        } else {
            backend_->UpdateVoice(it->second, v);
            kept[shot.id] = it->second;
            e.shots.erase(it);
        }
    }
    for (auto& [id, voice] : e.shots) backend_->DestroyVoice(voice);
    e.shots = std::move(kept);
}

// With no listener the pose keeps its default place, but volume and pause are still passed on.
AudioListenerPose AudioSystem::ListenerPose() const {
    AudioListenerPose pose;
    if (AudioListener* l = activeListener()) {
        pose.position = l->transform().position();
        pose.rotation = l->transform().rotation();
    }
    pose.volume = listener_.volume();
    pose.paused = listener_.pause();
    return pose;
}

void AudioSystem::FrameEnd(Engine& engine) {
    const int64_t now = engine.time().unscaledTimeNs();
    for (Entry& e : entries_) {
        AudioSource* s = e.source.Get();
        if (!s) {
            // Freed without its OnDisable: silence whatever it left behind.
            DestroyVoices(e);
            continue;
        }
        // Advance comes first, so a sound that ends in this frame loses its voice now and the
        // others are sent their new time.
        s->Advance(now, listener_.pause());
        SyncMain(e, *s);
        SyncOneShots(e, *s);
    }
    // Dead entries go only after the loop, once their voices have been destroyed; erasing inside
    // it would invalidate the iteration.
    std::erase_if(entries_, [](const Entry& e) { return !e.source; });
    backend_->SetListener(ListenerPose());
    backend_->EndFrame();
}

}  // namespace smk
