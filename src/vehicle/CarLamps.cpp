/*
 * Turns the controller's light switches, brake pedal, direction and indicator setting into lamp
 * states, once per LateUpdate. One blink clock serves both sides, so they flash in step when all
 * indicators are on.
 */
#include "vehicle/CarLamps.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "vehicle/CarController.h"

namespace smk {

namespace {
// Empty references are skipped. Intensity is written even to a lamp that is off, while SetEnabled
// is called only on a change.
void Set(const std::vector<Ref<Light>>& lights, bool on, float intensity) {
    for (const Ref<Light>& l : lights) {
        if (Light* light = l.Get()) {
            light->intensity = intensity;
            if (light->enabled() != on) light->SetEnabled(on);
        }
    }
}
}  // namespace

void CarLamps::LateUpdate() {
    const CarController* car = GetComponent<CarController>();
    if (!car) return;
    // The remainder carries over, so the rhythm does not drift: 0.69 + 0.02 wraps to 0.01, which
    // is back in the lit half below 0.35.
    blinkClock_ = std::fmod(blinkClock_ + engine().time().deltaTime(), kBlinkPeriod);
    blinkOn_ = blinkClock_ < 0.5f * kBlinkPeriod;
    const bool low = car->lowBeamHeadLightsOn;
    const bool high = car->highBeamHeadLightsOn;
    Set(headLights, low || high, high ? kHighBeamIntensity : kLowBeamIntensity);
    Set(highBeamLights, high, kHighBeamIntensity);
    const bool braking = car->inputs().brake > kBrakeLightPedal && car->direction() > 0;
    // Rear lamps share one list: braking wins with 1.0, otherwise either beam leaves them at 0.3.
    Set(brakeLights, braking || low || high, braking ? kBrakeIntensity : kTailIntensity);
    Set(reverseLights, car->direction() < 0, kReverseIntensity);
    using I = CarController::Indicators;
    const I ind = car->indicatorsOn;
    Set(indicatorLeftLights, blinkOn_ && (ind == I::Left || ind == I::All), kIndicatorIntensity);
    Set(indicatorRightLights, blinkOn_ && (ind == I::Right || ind == I::All), kIndicatorIntensity);
}

}  // namespace smk
