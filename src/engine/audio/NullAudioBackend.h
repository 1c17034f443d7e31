#pragma once
// The back end of headless runs and tests: plays nothing, remembers every live voice with the
// settings it was last given, and the listener.
#include <map>

#include "engine/audio/IAudioBackend.h"

namespace smk {

class NullAudioBackend : public IAudioBackend {
public:
    AudioVoiceId CreateVoice(const AudioVoice& voice) override;
    void UpdateVoice(AudioVoiceId id, const AudioVoice& voice) override;
    void DestroyVoice(AudioVoiceId id) override;
    void SetListener(const AudioListenerPose& listener) override { listener_ = listener; }
    void EndFrame() override { ++frames_; }

    const std::map<AudioVoiceId, AudioVoice>& voices() const { return voices_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // Null when no such voice lives.
    const AudioVoice* Find(AudioVoiceId id) const;
    const AudioListenerPose& listener() const { return listener_; }
    int createdCount() const { return created_; }
    int destroyedCount() const { return destroyed_; }
    int frames() const { return frames_; }

private:
    std::map<AudioVoiceId, AudioVoice> voices_;
    AudioListenerPose listener_;
    AudioVoiceId nextId_ = 1;
    int created_ = 0;
    int destroyed_ = 0;
    int frames_ = 0;
};

}  // namespace smk
