#pragma once
// The colour of the player's map marker: the saved body paint of the car being driven (its stock
// paint when none is saved), made half again as bright. A name the catalogue does not know takes
// the catalogue's first car.
#include <string>

#include "engine/math/Color.h"

namespace smk {

class Engine;

namespace PointerPaint {

// The name of the player's car (its name holder), or "" without a car.
std::string PlayerCarName(Engine& engine);
Color ForCar(Engine& engine, const std::string& carName, float boost);

}  // namespace PointerPaint
}  // namespace smk
