#include "content/CarTyreSmoke.h"

#include "engine/render/ParticleSystem.h"
#include "environment/ParticlesAmbientAndCustomization.h"
#include "environment/TireSmokeImprover.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"

namespace smk::CarTyreSmoke {

SpeedCurve SizeBySpeed() { return SpeedCurve{{{0.0f, 0.6f}, {40.0f, 1.0f}, {120.0f, 1.6f}, {200.0f, 2.0f}}}; }

void Add(const BuiltCar& car) {
    if (!car.controller) return;
    for (CarWheel& wheel : car.controller->wheels) {
        ParticleSystem* smoke = wheel.groundParticles.Get();
        if (!smoke) continue;
        // The smoke is thrown back faster the faster the car goes (the size component sets how much).
        smoke->velocityOverLifetime.enabled = true;
        smoke->gameObject().AddComponent<TireSmokeImprover>()->FactorBySpeed = SizeBySpeed();
        smoke->gameObject().AddComponent<ParticlesAmbientAndCustomization>();
    }
}

}  // namespace smk::CarTyreSmoke
