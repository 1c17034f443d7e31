#pragma once
// What a car's wheels throw up each physics step: a wheel whose total slip is above the slip
// threshold of the ground entry under it has its ground particles on (in that ground's colour,
// or handed to the effect's colour taker when it has one),
// and on the off-road entry it also hands the step's length to the car's dirt receiver.
#include <vector>

#include "vehicle/CarWheel.h"

namespace smk {

class IWheelDirtReceiver;
class VehicleSettings;

namespace CarWheelEffects {

// Whether the wheel slips more than its ground allows.
bool Slipping(const CarWheel& wheel, const VehicleSettings& settings);
void Step(std::vector<CarWheel>& wheels, const VehicleSettings& settings, IWheelDirtReceiver* dirt, float dt);

}  // namespace CarWheelEffects
}  // namespace smk
