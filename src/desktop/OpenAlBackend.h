#pragma once
// The engine's sound played through OpenAL Soft. Every engine voice becomes an OpenAL source fed
// by its clip's buffer; at the end of each frame (when the listener of this frame is known) each
// source gets its gain, direction, Doppler velocity, pitch, low-pass filter and play state, and
// its playback point is pulled back to the engine's when the two drift apart. Distances are
// applied by SpatialMix, not by OpenAL's own model, so linear and logarithmic roll-off sound
// exactly as the game's sources are set.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "desktop/OpenAlDevice.h"
#include "desktop/OpenAlStreamFeed.h"
#include "engine/audio/IAudioBackend.h"

namespace smk {

class Log;

class OpenAlBackend : public IAudioBackend {
public:
    // Seconds of a steady clock; Doppler velocities are measured against it.
    using Clock = std::function<double()>;
    // The playback point is pulled back to the engine's when they drift further apart than this.
    static constexpr double kResyncSeconds = 0.25;
    // A streamed clip is restarted from the engine's point only past this much drift (a restart
    // refills its queue from the file).
    static constexpr double kStreamResyncSeconds = 0.5;
    // The speed of sound that sets how strong the Doppler shift is.
    static constexpr float kSpeedOfSound = 343.3f;
    // The reference frequency of OpenAL Soft's low-pass (a high shelf): EFX's LOWPASSFREQREF.
    static constexpr float kEfxReferenceHz = 5000.0f;

    OpenAlBackend(std::unique_ptr<OpenAlDevice> device, Log* log, Clock clock = {});
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    AudioVoiceId CreateVoice(const AudioVoice& voice) override;
    void UpdateVoice(AudioVoiceId id, const AudioVoice& voice) override;
    void DestroyVoice(AudioVoiceId id) override;
    void SetListener(const AudioListenerPose& listener) override { listener_ = listener; }
    void EndFrame() override;

    OpenAlDevice& device() { return *device_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int bufferCount() const { return static_cast<int>(buffers_.size()); }
    // Samples held in the stream queues of the playing streamed clips.
    int streamedSamplesHeld() const;

    // EFX's high-frequency gain for a low-pass at `cutoffHz`: EFX's gain is the filter's gain at
    // its 5 kHz reference, and OpenAL Soft places its low-pass corner from it, so handing it a
    // second-order low-pass's response at 5 kHz puts the -3 dB point at the cutoff.
    static float LowPassGainHf(float cutoffHz);

private:
    struct Voice {
        AudioVoice want;
        ALuint source = 0;
        ALuint filter = 0;
        Vector3 lastPosition;
        bool hasLastPosition = false;
        bool started = false;
        bool heard = true;  // false when OpenAL ran out of sources or the clip has no samples
        std::unique_ptr<OpenAlStreamFeed> feed;  // for a streamed clip: its queued buffers
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(Voice& v, const Vector3& listenerVelocity, double dt);
    void ApplyFilter(Voice& v);
    void ApplyPlayState(Voice& v);
    void Resync(Voice& v);
    void ApplyStreamState(Voice& v, bool hold);
    void Release(Voice& v);
    void CollectBuffers();

    std::unique_ptr<OpenAlDevice> device_;
    Log* log_;
    Clock clock_;
    AudioListenerPose listener_;
    Vector3 lastListenerPosition_;
    double lastFrameTime_ = -1.0;
    std::map<AudioVoiceId, Voice> voices_;
    std::map<const AudioClip*, Buffer> buffers_;
    AudioVoiceId nextId_ = 1;
    bool warnedOutOfSources_ = false;
};

}  // namespace smk
