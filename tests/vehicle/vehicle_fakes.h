/*
 * Lets a test play the part of the game around a car. Each fake is a component that also
 * implements one vehicle interface, so it can sit on a GameObject and be used through that
 * interface. Answers come from public fields that the test may change at any time, and what the
 * package hands in is kept in such fields for the test to read.
 */
#pragma once
// Test stand-ins for the game components the vehicle package talks to through its interfaces
// (the horn, the gear whine, the turbo and flame sounds, the camera values, the dirt, the sparks).
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/AudioClip.h"
#include "vehicle/ICarCameraValues.h"
#include "vehicle/IContactSparkPool.h"
#include "vehicle/IExhaustFlameSounds.h"
#include "vehicle/IGearWhineSound.h"
#include "vehicle/IHornSound.h"
#include "vehicle/ITurboSoundOverride.h"
#include "vehicle/IWheelDirtReceiver.h"

namespace smk::vehicle_test {

// Inline, so several test files can include this header without defining the function twice.
inline std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
    return std::make_shared<AudioClip>(name, seconds);
}

class FakeHorn : public Component, public IHornSound {
public:
    std::shared_ptr<AudioClip> clip = Clip("horn", 0.6);
    // Holds what SetHornSource was given, so a test can see which source the horn received.
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> hornClip() const override { return clip; }
    AudioSource* hornSource() const override { return source.Get(); }
    void SetHornSource(AudioSource* s) override { source = s; }
};

class FakeGearWhine : public Component, public IGearWhineSound {
public:
    bool enabled = true;
    GearWhineLevel level{0.4f, 0.8f};
    std::shared_ptr<AudioClip> clip = Clip("whine", 1.0);
    bool gearWhineEnabled() const override { return enabled; }
    std::shared_ptr<AudioClip> gearWhineClip() const override { return clip; }
    // The state is ignored: the level is the same whatever the car does, so a test knows the exact
    // values to expect.
    GearWhineLevel GearWhine(const GearWhineState&) const override { return level; }
};

class FakeTurbo : public Component, public ITurboSoundOverride {
public:
    std::shared_ptr<AudioClip> whistle = Clip("whistle", 1.0);
    // With one clip in the list, whichever is picked is known beforehand. The getter returns a
    // reference, so the list must outlive its use by the caller.
    std::vector<std::shared_ptr<AudioClip>> blowouts{Clip("pss", 0.4)};
    float volume = 0.8f;
    std::shared_ptr<AudioClip> turboWhistleClip() const override { return whistle; }
    const std::vector<std::shared_ptr<AudioClip>>& blowoutClips() const override { return blowouts; }
    float blowoutVolume() const override { return volume; }
};

class FakeFlames : public Component, public IExhaustFlameSounds {
public:
    std::vector<std::shared_ptr<AudioClip>> clips{Clip("pop", 0.1)};
    const std::vector<std::shared_ptr<AudioClip>>& flameClips() const override { return clips; }
};

class FakeCameraValues : public Component, public ICarCameraValues {
public:
    float distance = 9.5f;
    float height = 3.25f;
    float cameraDistance() const override { return distance; }
    float cameraHeight() const override { return height; }
};

class FakeDirt : public Component, public IWheelDirtReceiver {
public:
    float dirt = 0.0f;
    // Adds up over calls, so a test reads the total and not the last amount.
    void AddWheelDirt(float amount) override { dirt += amount; }
};

class FakeSparks : public Component, public IContactSparkPool {
public:
    std::vector<Ref<GameObject>> sparks;
    // Gives the first spark that is not active, skipping empty references, and null when none is
    // left. It does not activate the spark: until the caller does, the next call returns the same
    // one.
    GameObject* GetAvailableContactSpark() override {
        for (auto& s : sparks) {
            if (s && !s->activeSelf()) return s.Get();
        }
        return nullptr;
    }
};

}  // namespace smk::vehicle_test
