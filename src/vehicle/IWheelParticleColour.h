#pragma once
// Takes the colour a wheel's ground particles fly in. Each physics step that a wheel slips, the
// controller hands over the ground entry's particle colour and whether that ground is a road (a
// slipping tyre smokes there; off the road it throws up the ground's dust). A particle effect
// without one gets the ground's colour written straight into its start colour.
#include "engine/math/Color.h"

namespace smk {

class IWheelParticleColour {
public:
    virtual ~IWheelParticleColour() = default;
    virtual void SetGroundColour(const Color& ground, bool road) = 0;
};

}  // namespace smk
