#pragma once
// One wheel's tyre smoke: it grows with the car's speed and drift, the front wheels' a little
// less, and its particles are thrown faster with speed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MinMaxCurve.h"
#include "environment/SpeedCurve.h"

namespace smk {

class CarController;
class ParticleSystem;

class TireSmokeImprover : public Component {
public:
    static constexpr float kFrontWheelSizeFactor = 0.7f;
    static constexpr float kRearWheelSizeFactor = 1.0f;
    // The car speed (km/h) at which the smoke's particles reach their full authored speed.
    static constexpr float kFullVelocitySpeed = 100.0f;
    static constexpr float kMinDriftFactor = 0.5f, kMaxDriftFactor = 1.0f;

    Ref<CarController> controller;
    SpeedCurve FactorBySpeed;
    Ref<ParticleSystem> system;
    MinMaxCurve origStartSize;
    float frontWheelSizeFactor = kRearWheelSizeFactor;

    static float VelocityMultiplier(float speedKmh);
    static float DriftFactor(float driftAngle);
    static MinMaxCurve StartSize(const SpeedCurve& curve, const MinMaxCurve& authored, float frontFactor, float speedKmh,
                                 float driftAngle);

    void Start() override;
    void Update() override;
};

}  // namespace smk
