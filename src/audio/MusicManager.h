#pragma once
// The game's music: one player that outlives every scene, plays the numbered tracks in a loop,
// lets the player skip and fades in and out. While a drive runs it follows the player car's
// speed: slow driving plays quieter and muffled, from 60 km/h up it plays full and clear.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"

namespace smk {

class AudioLowPassFilter;
class AudioSource;
class CarController;

class MusicManager : public Component {
public:
    static MusicManager* Instance;

    static constexpr const char* kTrackPathPrefix = "Musics/Music";
    // The speed (km/h) from which the music plays at full volume and unfiltered.
    static constexpr float kFullSpeed = 60.0f;
    static constexpr float kMinDrivingVolume = 0.4f;
    static constexpr float kOpenCutoff = 22000.0f;
    static constexpr float kMinCutoff = 1000.0f;
    // Volume per second of a fade.
    static constexpr float kFadeRate = 0.5f;

    Ref<AudioSource> Source;
    Ref<AudioLowPassFilter> lowPassFilter;
    bool musicIsEnabled = true;
    int index = 0;
    int maxIndex = 0;
    Ref<CarController> PlayerController;

    void SkipMusic() { SkipMusicByIndex(1); }
    // Moves by i tracks; past the end always restarts at 0, before the start goes to the last.
    void SkipMusicByIndex(int i = 1);
    void FadeMusicToZero();
    void FadeMusicToOne();

    static std::string TrackPath(int track) { return kTrackPathPrefix + std::to_string(track); }
    // The volume and cutoff the music takes at a car speed (km/h).
    static float VolumeForSpeed(float speedKmh);
    static float CutoffForSpeed(float speedKmh);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine Playlist();
    Routine FadeToOne();
    Routine FadeToZero();
    void PlayCurrent();
    bool duplicate_ = false;
    // The first track's own draw, seeded from the clock, so the game's random sequence is the
    // same with or without music.
    Random start_;
};

}  // namespace smk
