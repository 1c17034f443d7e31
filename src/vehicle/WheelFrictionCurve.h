#pragma once
// How much grip a tyre gives for how much it slips, as a share of the load on it. The curve rises
// from nothing to its extremum (where it levels off with zero slope), eases from there to the
// asymptote and stays flat beyond; the stiffness scales the whole curve. The ground under the wheel
// sets the stiffness (the ground-friction table), the car sets the shape.
namespace smk {

struct WheelFrictionCurve {
    float extremumSlip = 0.15f;
    float extremumValue = 0.6f;
    float asymptoteSlip = 0.6f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Grip per unit of load at this slip (the sign of the slip is ignored).
    float Evaluate(float slip) const;
    // The highest grip the curve reaches, stiffness included.
    float Peak() const;
};

}  // namespace smk
