#pragma once
// A sound in the world: engine noise, horns, menu clicks, the music. Its playing state is the
// engine's own and follows the clip's length in real (unscaled) time, faster or slower with the
// pitch, whatever back end is plugged in (none, in headless runs): a clip that does not loop
// stops by itself at its end; a looping one plays until stopped.
//
// PlayOneShot fires a clip over whatever the source plays, without stopping or replacing it and
// without making isPlaying true; one-shots follow the source's place and pitch and end with
// their clip. Stop and Pause act on the one-shots too. A source that is switched off (or whose
// object is deactivated) stops; with playOnAwake it starts its clip again each time it is
// switched on.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/resources/AudioClip.h"

namespace smk {

class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = -3.0f;
    static constexpr float kMaxPitch = 3.0f;
    static constexpr float kDefaultMinDistance = 1.0f;
    static constexpr float kDefaultMaxDistance = 500.0f;
    static constexpr int kDefaultPriority = 128;

    struct OneShot {
        uint64_t id = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        int64_t positionNs = 0;
        int64_t lastNs = 0;
    };

    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Giving a different clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // ---- settings kept in range ----
    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // kMinPitch..kMaxPitch
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);  // 0 (2D) .. 1 (3D)
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);  // >= 0
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);  // >= 0

    // ---- plain settings ----
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f;
    int priority = kDefaultPriority;
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;

    // ---- playback ----
    // Starts the clip from the beginning (or from a time set while stopped); restarts a playing
    // one. Does nothing without a clip; refused with a log line on a switched-off source.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    double time() const;
    // Moves the playback point (kept within the clip); while stopped, where the next Play starts.
    void SetTime(double seconds);
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    // Moves the playback on to `nowNs` of unscaled engine time; the audio system calls it once a frame.
    void Advance(int64_t nowNs, bool listenerPaused);
    uint64_t playGeneration() const { return generation_; }
    bool CanPlay() const;
    int64_t Now() const;
    // Registering again is harmless, so a replaced audio system picks the source up too.
    void EnsureRegistered();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = kDefaultMinDistance;
    float maxDistance_ = kDefaultMaxDistance;

    bool playing_ = false;
    bool paused_ = false;
    int64_t positionNs_ = 0;
    int64_t startNs_ = 0;  // where the next Play starts
    int64_t lastNs_ = 0;
    uint64_t generation_ = 0;  // changes whenever the back end must start the voice anew
    std::vector<OneShot> oneShots_;
    uint64_t nextShotId_ = 1;
};

}  // namespace smk
