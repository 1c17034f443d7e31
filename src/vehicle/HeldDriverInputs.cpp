/*
 * Keeps a car supplied with a stored input value that stays the same until someone writes a new
 * one. OnEnable and OnDisable take and release the car.
 */
#include "vehicle/HeldDriverInputs.h"

#include "engine/core/GameObject.h"
#include "vehicle/CarController.h"

namespace smk {

HeldDriverInputs& HeldDriverInputs::On(CarController& car) {
    HeldDriverInputs* held = car.GetComponent<HeldDriverInputs>();
    if (!held) held = car.gameObject().AddComponent<HeldDriverInputs>();
    // Repeated for an existing component, so calling On takes the car back from another source.
    car.SetInputSource(held);
    return *held;
}

DriverInputs HeldDriverInputs::NextInputs(const CarController&, float) { return value; }

void HeldDriverInputs::OnEnable() {
    car_ = GetComponent<CarController>();
    if (!car_) car_ = GetComponentInParent<CarController>();
    if (CarController* car = car_.Get()) car->SetInputSource(this);
}

void HeldDriverInputs::OnDisable() {
    if (CarController* car = car_.Get()) car->ReleaseInputSource(this);
}

}  // namespace smk
