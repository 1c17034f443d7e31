#include "vehicle/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace smk {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value = 0.0f;
    if (extremumSlip <= 0.0f || s >= asymptoteSlip) {
        value = s >= asymptoteSlip ? asymptoteValue : extremumValue;
    } else if (s <= extremumSlip) {
        // A parabola: steepest at no slip, flat at the extremum.
        const float t = s / extremumSlip;
        value = extremumValue * t * (2.0f - t);
    } else {
        // Smooth step from the extremum to the asymptote, flat at both ends.
        const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    }
    return value * stiffness;
}

float WheelFrictionCurve::Peak() const { return std::max(extremumValue, asymptoteValue) * stiffness; }

}  // namespace smk
