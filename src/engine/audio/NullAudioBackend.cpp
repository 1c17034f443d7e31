/*
 * Keeps a map from id to the settings last given, with ids counting up from 1 and not reused after
 * a destroy; updating or destroying an unknown id changes nothing, not even the counters.
 */
#include "engine/audio/NullAudioBackend.h"

namespace smk {

AudioVoiceId NullAudioBackend::CreateVoice(const AudioVoice& voice) {
    const AudioVoiceId id = nextId_++;
    voices_[id] = voice;
    ++created_;
    return id;
}

void NullAudioBackend::UpdateVoice(AudioVoiceId id, const AudioVoice& voice) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second = voice;
}

void NullAudioBackend::DestroyVoice(AudioVoiceId id) {
    if (voices_.erase(id) > 0) ++destroyed_;
}

const AudioVoice* NullAudioBackend::Find(AudioVoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace smk
