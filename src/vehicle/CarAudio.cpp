/*
 * Gives a car its sounds: Awake creates the sources as child objects, and Step then sets volumes
 * and pitches from the controller's revs, throttle, boost and tyre slip. Loops are started by Step
 * once they have a clip, while blow-offs and crashes are one-shots picked at random from clip
 * lists. A source whose reference is empty is skipped, so a car without a gear whine needs no
 * special case. The throttle remembered between two Steps is what reveals a sudden lift.
 */
#include "vehicle/CarAudio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "vehicle/CarController.h"
#include "vehicle/IGearWhineSound.h"
#include "vehicle/IHornSound.h"
#include "vehicle/ITurboSoundOverride.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelCollider.h"

namespace smk {

namespace {
constexpr float kTurboWhistleVolume = 0.6f;
constexpr float kSkidMaxVolume = 0.8f;
constexpr float kSkidFullSlip = 1.0f;
constexpr float kThrottleLift = 0.1f;
constexpr float kThrottleHeld = 0.5f;
}  // namespace

// The source sits on a child object of the car, so it travels with it. One-shot sources pass a
// null clip here and get their clip with each PlayOneShot.
AudioSource* CarAudio::MakeSource(const char* name, std::shared_ptr<AudioClip> clip, bool loop, float minDistance,
                                  float maxDistance) {
    // Built inside a scope so the source wakes with these settings, not with its defaults.
    Engine::BuildScope scope(engine());
    GameObject* obj = engine().CreateObject(name, &gameObject());
    auto* source = obj->AddComponent<AudioSource>(std::move(clip));
    source->playOnAwake = false;
    source->loop = loop;
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(minDistance);
    source->SetMaxDistance(maxDistance);
    return source;
}

void CarAudio::BuildTurbo() {
    const VehicleSettings& settings = VehicleSettings::Of(engine());
    // Looked up only here, so the override has to be on the car before Awake runs; one added later
    // goes unnoticed.
    ITurboSoundOverride* over = GetComponent<ITurboSoundOverride>();
    turboSource = MakeSource("Turbo Sound", over ? over->turboWhistleClip() : settings.turboClip, true,
                             kEngineMinDistance, kEngineMaxDistance);
    blowoutSource = MakeSource("Blow Off Sound", nullptr, false, kEngineMinDistance, kEngineMaxDistance);
    blowoutClips = over ? over->blowoutClips() : settings.blowoutClips;
    blowoutVolume = over ? over->blowoutVolume() : ITurboSoundOverride::kDefaultBlowoutVolume;
}

void CarAudio::Awake() {
    const VehicleSettings& settings = VehicleSettings::Of(engine());
    engineSource = MakeSource("Engine Sound", settings.engineClip, true, kEngineMinDistance, kEngineMaxDistance);
    BuildTurbo();
    if (IGearWhineSound* whine = GetComponent<IGearWhineSound>(); whine && whine->gearWhineEnabled()) {
        AudioSource* s = MakeSource("Gear Whine Sound", whine->gearWhineClip(), true, IGearWhineSound::kMinDistance,
                                    IGearWhineSound::kMaxDistance);
        s->rolloffMode = AudioRolloffMode::Linear;
        gearWhineSource = s;
        // Kept so that Step can ask for a fresh level each time. With no whine, or a disabled one,
        // this and the source stay empty and Step skips the block.
        whine_ = InterfaceRef<IGearWhineSound>(whine);
    }
    if (IHornSound* horn = GetComponent<IHornSound>()) {
        AudioSource* s = MakeSource(kHornSourceName, horn->hornClip(), false, kHornMinDistance, kHornMaxDistance);
        s->SetVolume(kHornVolume);
        s->dopplerLevel = kHornDoppler;
        s->rolloffMode = AudioRolloffMode::Linear;
        hornSource = s;
        // From here the horn's owner plays it; Step never touches this source, so its volume,
        // Doppler and rolloff are settled above.
        horn->SetHornSource(s);
    }
    crashSource = MakeSource("Crash Sound", nullptr, false, kEngineMinDistance, kEngineMaxDistance);
    skidSource = MakeSource("Skid Sound", settings.skidClip, true, kEngineMinDistance, kEngineMaxDistance);
}

void CarAudio::Step(const CarController& car, float dt) {
    (void)dt;
    // A maximum of zero would divide by zero, so it counts as no revs. At 3500 of 7000 rpm revs is
    // 0.5 and the pitch below becomes 1.4.
    const float revs = car.maxEngineRPM() > 0.0f ? Mathf::Clamp01(car.engineRPM() / car.maxEngineRPM()) : 0.0f;
    if (AudioSource* s = engineSource.Get()) {
        if (car.engineRunning && s->clip() && !s->isPlaying()) s->Play();
        if (!car.engineRunning && s->isPlaying()) s->Stop();
        s->SetPitch(Mathf::Lerp(kEngineMinPitch, kEngineMaxPitch, revs));
        s->SetVolume(Mathf::Lerp(kEngineIdleVolume, 1.0f, car.inputs().throttle));
    }
    if (AudioSource* s = turboSource.Get()) {
        // The boost as a share of its maximum drives both values: at half boost the whistle plays
        // at volume 0.3 and pitch 1.5, and with no boost the loop runs on silently.
        const float boost = car.turboBoost() / CarController::kMaxTurboBoost;
        if (car.useTurbo && s->clip() && !s->isPlaying()) s->Play();
        s->SetVolume(boost * kTurboWhistleVolume);
        s->SetPitch(1.0f + boost);
    }
    // The whole drop, from above 0.5 to below 0.1, must happen between two consecutive Steps; a
    // pedal eased off over several steps gives no blow-off.
    const bool lifted = lastThrottle_ > kThrottleHeld && car.inputs().throttle < kThrottleLift;
    if (lifted && car.useTurbo && car.turboBoost() > kBlowoutBoost && !blowoutClips.empty()) {
        if (AudioSource* s = blowoutSource.Get()) {
            const int i = engine().random().Range(0, static_cast<int>(blowoutClips.size()));
            s->PlayOneShot(blowoutClips[static_cast<size_t>(i)], blowoutVolume);
            ++blowouts_;
        }
    }
    // Must follow the lift test above, which would otherwise compare the throttle with itself.
    lastThrottle_ = car.inputs().throttle;
    if (AudioSource* s = gearWhineSource.Get()) {
        if (const IGearWhineSound* whine = whine_.Get()) {
            const GearWhineLevel level =
                whine->GearWhine({car.engineRPM(), car.maxEngineRPM(), car.speed(), car.maxspeed, car.inputs().throttle});
            s->SetVolume(level.volume);
            s->SetPitch(level.pitch);
            if (s->clip() && !s->isPlaying()) s->Play();
        }
    }
    if (AudioSource* s = skidSource.Get()) {
        // The worst grounded wheel sets the squeal, not the sum; wheels in the air may spin
        // without a sound.
        float slip = 0.0f;
        for (const CarWheel& w : car.wheels) {
            if (w.collider && w.collider->isGrounded()) slip = std::max(slip, w.collider->totalSlip());
        }
        // A slip of 0.5 gives volume 0.4, and from 1.0 up it stays at 0.8. Off the road the volume
        // is zero, which also stops the loop below.
        const float volume = car.isOnRoad() ? Mathf::Clamp01(slip / kSkidFullSlip) * kSkidMaxVolume : 0.0f;
        s->SetVolume(volume);
        if (volume > 0.0f && s->clip() && !s->isPlaying()) s->Play();
        if (volume <= 0.0f && s->isPlaying()) s->Stop();
    }
}

void CarAudio::PlayCrash(float impactSpeed) {
    const auto& clips = VehicleSettings::Of(engine()).crashClips;
    AudioSource* s = crashSource.Get();
    // Leaves before the random pick, since an empty list has no index to choose.
    if (!s || clips.empty()) return;
    const int i = engine().random().Range(0, static_cast<int>(clips.size()));
    // An impact at 12.5 m/s plays at half volume; from 25 m/s up it is full.
    s->PlayOneShot(clips[static_cast<size_t>(i)], Mathf::Clamp01(impactSpeed / kCrashFullImpact));
}

}  // namespace smk
