#pragma once
// What one playing sound should be like this frame, as the audio system hands it to the back end:
// a source's clip, or one of its one-shots, with the source's place and settings. The playback
// position is the engine's: the back end follows it, so playing state is the same with or
// without a sound card.
#include <cstdint>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/resources/AudioClip.h"

namespace smk {

enum class AudioRolloffMode { Logarithmic, Linear };

using AudioVoiceId = uint64_t;

struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    // Seconds into the clip.
    double time = 0.0;
    // The source's volume (times the one-shot's scale); 0 while muted. The listener volume is
    // applied by the back end from the listener pose, unless ignoreListenerVolume.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool oneShot = false;
    bool ignoreListenerVolume = false;
    // 0: plain stereo sound; 1: fully placed in the world.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f;
    int priority = 128;
    Vector3 position;
    // The low-pass filter on the source's object, when there is an enabled one.
    bool lowPass = false;
    float cutoffFrequency = 22000.0f;
    float lowpassResonanceQ = 1.0f;
};

struct AudioListenerPose {
    Vector3 position;
    Quaternion rotation;
    float volume = 1.0f;
    bool paused = false;
};

}  // namespace smk
