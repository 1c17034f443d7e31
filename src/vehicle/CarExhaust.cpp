/*
 * Drives an exhaust's smoke, flame and pop sound from the state of its car. Start looks up the car
 * and settles the clips and audio source; Update then reads throttle, revs and nitro each frame.
 * The last throttle and a countdown carry a pop across frames, and without a car Update changes
 * nothing.
 */
#include "vehicle/CarExhaust.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/IExhaustFlameSounds.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

namespace {
constexpr float kLiftedThrottle = 0.1f;
constexpr float kHeldThrottle = 0.6f;
}  // namespace

void CarExhaust::Start() {
    car_ = GetComponentInParent<CarController>();
    if (CarController* car = car_.Get()) {
        if (auto* own = car->GetComponent<IExhaustFlameSounds>()) flameClips = own->flameClips();
    }
    // Clips set beforehand survive only if the car has no IExhaustFlameSounds; the shared settings
    // fill a list that is still empty.
    if (flameClips.empty()) flameClips = VehicleSettings::Of(engine()).exhaustFlameClips;
    if (!flameSource) {
        Engine::BuildScope scope(engine());
        auto* source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetSpatialBlend(1.0f);
        flameSource = source;
    }
}

void CarExhaust::Update() {
    CarController* car = car_.Get();
    if (!car) return;
    const float dt = engine().time().deltaTime();
    if (ParticleSystem* s = smoke.Get()) {
        s->emission.rateOverTime = MinMaxCurve(Mathf::Lerp(kIdleSmokeRate, kFullSmokeRate, car->inputs().throttle));
        if (car->engineRunning && !s->isEmitting()) s->Play();
        if (!car->engineRunning && s->isEmitting()) s->Stop();
    }
    const float revs = car->maxEngineRPM() > 0.0f ? car->engineRPM() / car->maxEngineRPM() : 0.0f;
    // The throttle has to fall from above 0.6 to below 0.1 between two successive updates. At a
    // maximum of 8000 rpm, 6000 gives 0.75 and can pop, 5000 gives 0.625 and cannot.
    const bool lifted = lastThrottle_ > kHeldThrottle && car->inputs().throttle < kLiftedThrottle && revs > kPopRevShare;
    lastThrottle_ = car->inputs().throttle;
    if (lifted) {
        popTimer_ = kPopSeconds;
        ++pops_;
        if (AudioSource* src = flameSource.Get(); src && !flameClips.empty()) {
            const int i = engine().random().Range(0, static_cast<int>(flameClips.size()));
            src->PlayOneShot(flameClips[static_cast<size_t>(i)], kFlameVolume);
        }
    }
    // Also runs in the frame that starts a pop: with dt 0.02 the timer goes from 0.12 to 0.10 at
    // once.
    popTimer_ = popTimer_ > dt ? popTimer_ - dt : 0.0f;
    flameOn_ = car->nitroActive() || popTimer_ > 0.0f;
    if (ParticleSystem* f = flame.Get()) {
        f->main.startColor = boostFlameColor;
        if (flameOn_ && !f->isEmitting()) f->Play();
        if (!flameOn_ && f->isEmitting()) f->Stop();
    }
}

}  // namespace smk
