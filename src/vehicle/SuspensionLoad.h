#pragma once
// How a car's weight shares out over its wheels at rest: the shares add up to the car's mass and
// balance about its centre of mass, so every spring can be told the load it carries and settle at
// its target position. With more wheels than the balance needs, the shares are kept as even as
// the balance allows.
#include <vector>

#include "engine/math/Vector3.h"

namespace smk::SuspensionLoad {

// `wheels` are the wheels' positions in the car's frame relative to its centre of mass (only x
// and z count). Returns one mass per wheel, none negative.
std::vector<float> SprungMasses(const std::vector<Vector3>& wheels, float totalMass);

}  // namespace smk::SuspensionLoad
