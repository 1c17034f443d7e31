#pragma once
// The lamps of a car, switched every frame from its controller's state: low and high beams,
// brake lights while braking, reverse lights in reverse, and the indicators blinking.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CarController;
class Light;

class CarLamps : public Component {
public:
    static constexpr float kLowBeamIntensity = 1.0f;
    static constexpr float kHighBeamIntensity = 2.5f;
    static constexpr float kTailIntensity = 0.3f;  // rear lamps with the headlights on
    static constexpr float kBrakeIntensity = 1.0f;
    static constexpr float kReverseIntensity = 1.0f;
    static constexpr float kIndicatorIntensity = 1.0f;
    static constexpr float kBlinkPeriod = 0.7f;  // seconds for one on-and-off
    static constexpr float kBrakeLightPedal = 0.1f;

    std::vector<Ref<Light>> headLights;  // low beams (and the high beams' base)
    std::vector<Ref<Light>> highBeamLights;
    std::vector<Ref<Light>> brakeLights;
    std::vector<Ref<Light>> reverseLights;
    std::vector<Ref<Light>> indicatorLeftLights;
    std::vector<Ref<Light>> indicatorRightLights;

    void LateUpdate() override;
    bool blinkOn() const { return blinkOn_; }

private:
    float blinkClock_ = 0.0f;
    bool blinkOn_ = false;
};

}  // namespace smk
