/*
 * Forwards the volume and pause statics to the engine's audio system and keeps its listener list
 * in step with enabling and disabling.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace smk {

float AudioListener::Volume(Engine& engine) { return AudioSystem::Of(engine).listenerState().volume(); }
void AudioListener::SetVolume(Engine& engine, float volume) { AudioSystem::Of(engine).listenerState().SetVolume(volume); }
bool AudioListener::Paused(Engine& engine) { return AudioSystem::Of(engine).listenerState().pause(); }
void AudioListener::SetPause(Engine& engine, bool pause) { AudioSystem::Of(engine).listenerState().SetPause(pause); }

void AudioListener::OnEnable() { AudioSystem::Of(engine()).AddListener(this); }

// Uses Get rather than Of, so that switching off never creates an audio system.
void AudioListener::OnDisable() {
    if (auto* system = engine().services().Get<AudioSystem>()) system->RemoveListener(this);
}

}  // namespace smk
