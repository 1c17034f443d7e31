/*
 * Plays the ramp's bursts from a coroutine, with isDoing as the lock that the trigger sets and the
 * coroutine releases at its end.
 */
#include "stunts/RampEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/CarController.h"

namespace smk {

void RampEffect::OnTriggerEnter(Collider& other) {
    if (isDoing || !other.gameObject().GetComponentInParent<CarController>()) return;
    isDoing = true;
    ++sequences_;
    StartRoutine(Sequence());
}

Routine RampEffect::Sequence() {
    for (const Ref<ParticleSystem>& system : Systems) {
        if (ParticleSystem* ps = system.Get()) ps->Play();
        if (Source) {
            Source->SetPitch(engine().random().Range(kMinPitch, kMaxPitch));
            Source->Play();
        }
        // Also waits after the last burst, so three systems at 0.1 s keep the ramp busy for about
        // 0.3 s. An empty entry still whooshes and takes its turn.
        co_await WaitForSeconds(EffectTime);
    }
    isDoing = false;
}

}  // namespace smk
