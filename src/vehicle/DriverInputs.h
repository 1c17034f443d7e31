#pragma once
// What a driver asks of a car for one physics step, and where a car gets it from. A car has one
// input source at a time (the player's controls, an AI driver, a network copy's received state,
// a replay or a script); every step the controller asks that source for a DriverInputs value and
// drives with it, so nobody else writes a car's pedals.
#include <algorithm>

#include "engine/core/DrivingControlNames.h"

namespace smk {

class CarController;

// The engine input record's names for the driving controls, as the vehicle package reads them.
namespace vehicle_input {
using namespace smk::driving_controls;
}  // namespace vehicle_input

struct DriverInputs {
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1
    float steer = 0.0f;      // -1 (left) .. 1 (right)
    float handbrake = 0.0f;  // 0..1
    float boost = 0.0f;      // 0..1

    // Every field brought into its range.
    DriverInputs Clamped() const {
        return {std::clamp(throttle, 0.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f),
                std::clamp(handbrake, 0.0f, 1.0f), std::clamp(boost, 0.0f, 1.0f)};
    }
    bool operator==(const DriverInputs&) const = default;
};

// Something that drives a car. Sources are components; the car forgets a destroyed one.
class IDriverInputSource {
public:
    virtual ~IDriverInputSource() = default;
    // The inputs for the car's coming step of dt seconds.
    virtual DriverInputs NextInputs(const CarController& car, float dt) = 0;
};

}  // namespace smk
