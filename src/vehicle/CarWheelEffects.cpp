/*
 * Updates each wheel's ground particles and passes off-road slip on as dirt. Step asks Slipping
 * once per wheel and uses that answer for both, so dirt builds up even on a wheel without
 * particles. Wheels without a collider are passed over, leaving their particles as they were.
 */
#include "vehicle/CarWheelEffects.h"

#include "engine/render/ParticleSystem.h"
#include "vehicle/IWheelDirtReceiver.h"
#include "vehicle/IWheelParticleColour.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelCollider.h"

namespace smk::CarWheelEffects {

// False in the air or without a collider. The comparison is strict: at a threshold of 0.25, a
// total slip of 0.25 does not count.
bool Slipping(const CarWheel& wheel, const VehicleSettings& settings) {
    const WheelCollider* w = wheel.collider.Get();
    return w && w->isGrounded() && w->totalSlip() > settings.Ground(wheel.groundIndex).slip;
}

void Step(std::vector<CarWheel>& wheels, const VehicleSettings& settings, IWheelDirtReceiver* dirt, float dt) {
    for (CarWheel& w : wheels) {
        if (!w.collider) continue;
        const bool slipping = Slipping(w, settings);
        if (ParticleSystem* ps = w.groundParticles.Get()) {
            if (slipping) {
                ps->transform().SetPosition(w.collider->lastHit().point);
                const GroundMaterialFrictions& ground = settings.Ground(w.groundIndex);
                if (auto* colour = ps->GetComponent<IWheelParticleColour>())
                    colour->SetGroundColour(ground.particleColor, ground.isRoad);
                else
                    ps->main.startColor = ground.particleColor;
                if (!ps->isEmitting()) ps->Play();
            } else if (ps->isEmitting()) {
                ps->Stop();
            }
        }
        // Called per wheel, so two slipping wheels in a 0.02 s step hand over 0.04 s in total.
        if (slipping && dirt && w.groundIndex == VehicleSettings::kOffRoadEntry) dirt->AddWheelDirt(dt);
    }
}

}  // namespace smk::CarWheelEffects
