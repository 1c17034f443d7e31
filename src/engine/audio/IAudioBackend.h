#pragma once
// Sound output. The audio system calls it at the end of every frame: a voice is created when a
// sound starts (or restarts, or is moved to another point of its clip), updated every frame while
// it lasts with the source's current settings, and destroyed when it stops; then the listener
// is set and EndFrame runs. The null back end only keeps this state; the desktop one plays it
// through OpenAL.
#include "engine/audio/AudioVoice.h"

namespace smk {

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts a voice at voice.time; returns an id that is never 0.
    virtual AudioVoiceId CreateVoice(const AudioVoice& voice) = 0;
    virtual void UpdateVoice(AudioVoiceId id, const AudioVoice& voice) = 0;
    virtual void DestroyVoice(AudioVoiceId id) = 0;
    virtual void SetListener(const AudioListenerPose& listener) = 0;
    virtual void EndFrame() {}
};

}  // namespace smk
