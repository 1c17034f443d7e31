#include "desktop/SpatialMix.h"

#include <algorithm>

namespace smk {

namespace {
// Sources this close to the listener have no direction worth panning to.
constexpr float kMinDirectionLength = 1e-4f;
}  // namespace

float SpatialMix::DistanceGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    minDistance = std::max(0.0f, minDistance);
    maxDistance = std::max(minDistance, maxDistance);
    if (distance <= minDistance) return 1.0f;
    if (mode == AudioRolloffMode::Linear) {
        if (maxDistance <= minDistance) return 0.0f;
        return std::clamp(1.0f - (distance - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
    }
    // Logarithmic: the inverse-distance law of real sound, so a source with a zero minimum
    // distance is treated as one metre wide rather than infinitely loud.
    const float reference = minDistance > 0.0f ? minDistance : 1.0f;
    const float d = std::min(distance, maxDistance);
    return std::clamp(reference / std::max(d, reference), 0.0f, 1.0f);
}

Vector3 SpatialMix::ListenerLocal(const AudioListenerPose& listener, const Vector3& world) {
    return Quaternion::Inverse(listener.rotation) * (world - listener.position);
}

VoiceMix SpatialMix::Mix(const AudioVoice& voice, const AudioListenerPose& listener) {
    VoiceMix mix;
    const float blend = std::clamp(voice.spatialBlend, 0.0f, 1.0f);
    const float listenerVolume = voice.ignoreListenerVolume ? 1.0f : listener.volume;
    const Vector3 local = ListenerLocal(listener, voice.position);
    const float distance = local.Magnitude();
    const float fade = DistanceGain(voice.rolloffMode, distance, voice.minDistance, voice.maxDistance);
    mix.gain = std::max(0.0f, voice.volume) * listenerVolume * (1.0f + (fade - 1.0f) * blend);
    mix.positional = blend >= kPositionalBlend;
    if (mix.positional && distance > kMinDirectionLength) mix.alDirection = ToOpenAl(local / distance);
    return mix;
}

}  // namespace smk
