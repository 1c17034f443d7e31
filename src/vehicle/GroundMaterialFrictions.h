#pragma once
// One entry of the ground-friction table that every car of the scene reads: which physics
// material it stands for, how much the tyres grip on it forward and sideways (the stiffness of
// the wheels' friction curves), from how much total slip its particles fly, and how much it drags
// on a wheel's spin. Entries 0 and 2 are roads (asphalt and the second road surface), entry 1 is
// off-road (dirt and grass), where spinning wheels make the car dirty.
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace smk {

struct GroundMaterialFrictions {
    std::string name;
    // Colliders whose physics material has one of these names stand on this entry.
    std::vector<std::string> physicsMaterialNames;
    float forwardStiffness = 1.0f;
    float sidewaysStiffness = 1.0f;
    // Total slip (forward plus sideways) above which the wheel's ground particles are on.
    float slip = 0.25f;
    // The wheel's damping rate on this ground.
    float damp = 1.0f;
    bool isRoad = false;
    // The colour of the smoke or dust a slipping wheel throws up here.
    Color particleColor = Color::white;
};

}  // namespace smk
