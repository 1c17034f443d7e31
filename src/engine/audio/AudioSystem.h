#pragma once
// Runs the engine's sound: once per frame, after LateUpdate, it moves every registered source's
// playback on by the real time that passed and hands what should be heard to the back end
// (create, update and destroy voices; the listener's pose, volume and pause). Made with the null
// back end on first use; the desktop front-end plugs its OpenAL back end in with SetBackend.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioListenerState.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Engine.h"

namespace smk {

class AudioSource;
class AudioListener;

class AudioSystem : public ISystem {
public:
    // Inspector names of the listener state.
    static constexpr const char* kVolumeName = "audio.listener.volume";
    static constexpr const char* kPauseName = "audio.listener.pause";

    // The engine's audio system, made with a NullAudioBackend (and hooked to the frame) on first use.
    static AudioSystem& Of(Engine& engine);

    AudioSystem(Engine& engine, std::unique_ptr<IAudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The old back end's voices are destroyed; the new one gets every sound from the next frame on.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& backend() { return *backend_; }

    AudioListenerState& listenerState() { return listener_; }
    const AudioListenerState& listenerState() const { return listener_; }
    // The first enabled listener, or null (the listener then stands at the origin).
    AudioListener* activeListener() const;
    // Sources registered and still alive, in the order they registered.
    std::vector<AudioSource*> sources() const;

    // ---- called by the components ----
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    void FrameEnd(Engine& engine) override;

private:
    struct Entry {
        Ref<AudioSource> source;
        const AudioSource* key = nullptr;
        AudioVoiceId main = 0;
        uint64_t generation = 0;
        std::map<uint64_t, AudioVoiceId> shots;  // one-shot id -> voice
    };
    void DestroyVoices(Entry& e);
    void SyncMain(Entry& e, const AudioSource& s);
    void SyncOneShots(Entry& e, const AudioSource& s);
    AudioVoice VoiceOf(const AudioSource& s) const;
    AudioListenerPose ListenerPose() const;

    Engine& engine_;
    std::unique_ptr<IAudioBackend> backend_;
    AudioListenerState listener_;
    std::vector<Entry> entries_;
    std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace smk
