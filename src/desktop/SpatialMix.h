#pragma once
// How loud and from where one voice is heard, worked out from the engine's voice and listener
// the way the game's sounds are authored: 2D sounds play centred at their volume; 3D sounds fade
// with distance between their minimum and maximum distance (linear or logarithmic roll-off) and
// come from their direction. OpenAL is handed the result as a source relative to the listener
// with its own distance model switched off, so what is heard is exactly this.
#include "engine/audio/AudioVoice.h"
#include "engine/math/Vector3.h"

namespace smk {

struct VoiceMix {
    float gain = 1.0f;
    // Listener-relative direction in OpenAL's right-handed frame (x right, y up, -z ahead);
    // zero for a centred (2D) sound.
    Vector3 alDirection;
    bool positional = false;
};

class SpatialMix {
public:
    // Blends from here up place the sound in the world; below it the sound stays centred and
    // only its distance fade is blended in.
    static constexpr float kPositionalBlend = 0.5f;

    // The distance fade alone: 1 inside the minimum distance; linear falls to 0 at the maximum;
    // logarithmic is min/d, held at its value at the maximum distance beyond it.
    static float DistanceGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);
    static VoiceMix Mix(const AudioVoice& voice, const AudioListenerPose& listener);
    // A point or direction of the listener's own (left-handed) frame in OpenAL's frame.
    static Vector3 ToOpenAl(const Vector3& listenerLocal) { return {listenerLocal.x, listenerLocal.y, -listenerLocal.z}; }
    static Vector3 ListenerLocal(const AudioListenerPose& listener, const Vector3& world);
};

}  // namespace smk
