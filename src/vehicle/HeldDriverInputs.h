#pragma once
// An input source that drives its car with whatever value was last put in it: a replay writes
// each recorded step into it, a script or a test sets the pedals it wants held. While enabled it
// is the car's input source; disabled, it gives the car back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/DriverInputs.h"

namespace smk {

class HeldDriverInputs : public Component, public IDriverInputSource {
public:
    DriverInputs value;

    void Set(float throttle, float brake, float steer, float handbrake, float boost = 0.0f) {
        value = {throttle, brake, steer, handbrake, boost};
    }

    // The car's held inputs, added to it (and made its input source) on first use.
    static HeldDriverInputs& On(CarController& car);

    DriverInputs NextInputs(const CarController& car, float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<CarController> car_;
};

}  // namespace smk
