#pragma once
// The sound sources of a car, built once when the car is created: the engine loop, the turbo
// whistle and blow-off (the car's own ITurboSoundOverride clips when it has one, else the
// package's, blow-off at the override's volume or 0.3), the straight-cut gearbox whine when the
// car's IGearWhineSound asks for it, the horn source "Car Hupe Source" for the car's IHornSound,
// crash one-shots and the tyre squeal. Its controller steps it at the end of every physics step.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/IGearWhineSound.h"
#include "vehicle/InterfaceRef.h"

namespace smk {

class AudioClip;
class AudioSource;
class CarController;

class CarAudio : public Component {
public:
    static constexpr const char* kHornSourceName = "Car Hupe Source";
    static constexpr float kHornVolume = 0.8f;
    static constexpr float kHornMinDistance = 5.0f;
    static constexpr float kHornMaxDistance = 30.0f;
    static constexpr float kHornDoppler = 0.2f;
    static constexpr float kEngineMinPitch = 0.7f;
    static constexpr float kEngineMaxPitch = 2.1f;
    static constexpr float kEngineIdleVolume = 0.35f;
    static constexpr float kEngineMinDistance = 5.0f;
    static constexpr float kEngineMaxDistance = 100.0f;
    // A blow-off sounds when the throttle is let go with at least this much boost.
    static constexpr float kBlowoutBoost = 10.0f;
    static constexpr float kCrashFullImpact = 25.0f;  // m/s of closing speed for a full-volume crash

    Ref<AudioSource> engineSource;
    Ref<AudioSource> turboSource;
    Ref<AudioSource> blowoutSource;
    Ref<AudioSource> gearWhineSource;
    Ref<AudioSource> hornSource;
    Ref<AudioSource> crashSource;
    Ref<AudioSource> skidSource;
    std::vector<std::shared_ptr<AudioClip>> blowoutClips;
    float blowoutVolume = 0.3f;

    void Awake() override;
    // Volumes and pitches for the car's state; called by the controller every physics step.
    void Step(const CarController& car, float dt);
    void PlayCrash(float impactSpeed);
    int blowoutCount() const { return blowouts_; }

private:
    AudioSource* MakeSource(const char* name, std::shared_ptr<AudioClip> clip, bool loop, float minDistance,
                            float maxDistance);
    void BuildTurbo();

    InterfaceRef<IGearWhineSound> whine_;
    float lastThrottle_ = 0.0f;
    int blowouts_ = 0;
};

}  // namespace smk
