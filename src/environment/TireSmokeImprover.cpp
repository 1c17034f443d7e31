/*
 * Rescales one wheel's smoke on every update while its emission is enabled. Start finds the car
 * and the particle system and stores the authored size; Update computes from that stored size, so
 * the scaling does not build up from frame to frame.
 */
#include "environment/TireSmokeImprover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/CarController.h"

namespace smk {

// 50 km/h gives 0.5; from 100 km/h on it stays at 1, and a negative speed gives 0.
float TireSmokeImprover::VelocityMultiplier(float speedKmh) { return std::clamp(speedKmh / kFullVelocitySpeed, 0.0f, 1.0f); }

float TireSmokeImprover::DriftFactor(float driftAngle) {
    return std::clamp(std::fabs(driftAngle), kMinDriftFactor, kMaxDriftFactor);
}

MinMaxCurve TireSmokeImprover::StartSize(const SpeedCurve& curve, const MinMaxCurve& authored, float frontFactor,
                                         float speedKmh, float driftAngle) {
    // Without drift the factor is still 0.5, so 80 km/h reads the curve at 40.
    const float factor = curve.Evaluate(DriftFactor(driftAngle) * speedKmh);
    return {factor * authored.constantMin * frontFactor, factor * authored.constantMax * frontFactor};
}

void TireSmokeImprover::Start() {
    controller = GetComponentInParent<CarController>();
    system = GetComponent<ParticleSystem>();
    if (ParticleSystem* p = system.Get()) origStartSize = p->main.startSize;
    const Transform* wheel = transform().parent();
    // A parent ahead of its own parent's origin counts as a front wheel; no parent counts as rear.
    frontWheelSizeFactor = wheel && wheel->localPosition().z > 0.0f ? kFrontWheelSizeFactor : kRearWheelSizeFactor;
}

void TireSmokeImprover::Update() {
    ParticleSystem* p = system.Get();
    const CarController* car = controller.Get();
    if (!p || !car || !p->emission.enabled) return;
    p->velocityOverLifetime.speedModifier = VelocityMultiplier(car->speed());
    p->main.startSize = StartSize(FactorBySpeed, origStartSize, frontWheelSizeFactor, car->speed(), car->driftAngleSigned());
}

}  // namespace smk
