/*
 * Keeps one music player alive across scenes and moves it from track to track. Playlist waits for
 * the source to fall silent, steps index and plays; a skip changes the same index and starts its
 * track at once. Volume comes from the fades, or from Update while music is enabled and a car is
 * set.
 */
#include "audio/MusicManager.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "vehicle/CarController.h"

namespace smk {

MusicManager* MusicManager::Instance = nullptr;

void MusicManager::Awake() {
    // The first music player of the run keeps playing; one a later scene brings goes away.
    if (Instance && Instance != this) {
        duplicate_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(&gameObject());
}

void MusicManager::Start() {
    // The duplicate's Start may still run after Awake asked for its removal; without this flag it
    // would begin a second playlist.
    if (duplicate_) return;
    start_.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Playlist steps index before it plays, so with 5 tracks and a draw of 4 an idle source opens
    // on track 0.
    index = maxIndex > 0 ? start_.Range(0, maxIndex) : 0;
    StartRoutine(Playlist());
}

void MusicManager::OnDestroy() {
    // A duplicate going away must not clear the pointer to the player that stays.
    if (Instance == this) Instance = nullptr;
}

Routine MusicManager::Playlist() {
    for (;;) {
        co_await WaitUntil([this] {
            const AudioSource* s = Source.Get();
            return !s || !s->isPlaying();
        });
        if (maxIndex <= 0) co_return;
        index = index + 1 >= maxIndex ? 0 : index + 1;
        PlayCurrent();
        // A track that did not load leaves nothing playing: move on at the next frame, not now.
        co_await WaitForFrame();
    }
}

void MusicManager::SkipMusicByIndex(int i) {
    index += i;
    if (index >= maxIndex) index = 0;
    if (index < 0) index = maxIndex - 1;
    PlayCurrent();
}

void MusicManager::PlayCurrent() {
    AudioSource* s = Source.Get();
    if (!s) return;
    Resources& res = Resources::Of(engine());
    s->SetClip(res.LoadAudioClip(TrackPath(index)));
    s->Play();
    // Comes after the new clip is set, when the source no longer holds the previous one.
    res.UnloadUnusedAssets();
}

void MusicManager::FadeMusicToZero() { StartRoutine(FadeToZero()); }
void MusicManager::FadeMusicToOne() { StartRoutine(FadeToOne()); }

Routine MusicManager::FadeToOne() {
    // At 0.5 per second a full fade takes two seconds. Source is tested again after each wait, as
    // it may have gone meanwhile.
    while (Source && Source->volume() < 1.0f) {
        Source->SetVolume(Source->volume() + kFadeRate * engine().time().deltaTime());
        co_await WaitForFrame();
    }
    if (Source) Source->SetVolume(1.0f);
}

Routine MusicManager::FadeToZero() {
    while (Source && Source->volume() > 0.0f) {
        Source->SetVolume(Source->volume() - kFadeRate * engine().time().deltaTime());
        co_await WaitForFrame();
    }
    if (Source) Source->SetVolume(0.0f);
}

// 30 km/h gives 0.5; below 24 km/h the floor of 0.4 holds.
float MusicManager::VolumeForSpeed(float speedKmh) {
    return std::clamp(speedKmh / kFullSpeed, kMinDrivingVolume, 1.0f);
}

// 30 km/h gives 11000; the floor of 1000 is reached just under 3 km/h.
float MusicManager::CutoffForSpeed(float speedKmh) {
    return std::clamp(speedKmh / kFullSpeed * kOpenCutoff, kMinCutoff, kOpenCutoff);
}

void MusicManager::Update() {
    float cutoff = kOpenCutoff;
    const CarController* car = PlayerController.Get();
    if (car && musicIsEnabled) {
        const float speed = car->speed();
        if (AudioSource* s = Source.Get()) s->SetVolume(VolumeForSpeed(speed));
        cutoff = CutoffForSpeed(speed);
    }
    if (AudioLowPassFilter* f = lowPassFilter.Get()) f->SetCutoffFrequency(cutoff);
}

}  // namespace smk
