#pragma once
// The tyre smoke of a drive car: each wheel's ground particles grow with the car's speed and
// drift (a front wheel's to 0.7 of a rear one's) and are tinted by the sun and, on the road, by
// the livery's smoke colour. The menu's standing car throws up nothing and carries none of it.
#include "environment/SpeedCurve.h"

namespace smk {

struct BuiltCar;

namespace CarTyreSmoke {

// The smoke's size factor over drift-weighted speed (km/h): a small puff when creeping, a thick
// cloud at a fast drift.
SpeedCurve SizeBySpeed();
// A size and a tint component on every wheel's ground particles of the car.
void Add(const BuiltCar& car);

}  // namespace CarTyreSmoke
}  // namespace smk
