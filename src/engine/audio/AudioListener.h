#pragma once
// The ears of the scene, usually on the camera or the player's car: 3D sounds are heard from its
// place. The game-wide listener volume and pause live in the audio system and are reached through
// the statics here, as scene fades do: AudioListener::SetVolume(engine(), 1 - alpha).
#include "engine/core/Component.h"

namespace smk {

class AudioListener : public Component {
public:
    static float Volume(Engine& engine);
    // Kept within 0..1.
    static void SetVolume(Engine& engine, float volume);
    static bool Paused(Engine& engine);
    static void SetPause(Engine& engine, bool pause);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace smk
