#pragma once
// How one car takes the drift preset: multipliers on the preset's values, so the same helpers
// hold a 30-60° slide whatever the car's balance. A light car with little power asks for a
// looser rear; a heavy all-wheel drive with a tall body for more of its torque at the rear; a
// front-wheel drive, whose driven wheels steer, for a rear that lets go and a front that pulls
// the slide along its line. All 1: the preset as it is.
namespace smk {

struct DriftTuning {
    float frontGrip = 1.0f;    // × the preset's front side grip
    float rearGrip = 1.0f;     // × the preset's rear side grip
    float counterSteer = 1.0f; // × the preset's counter-steering share of the drift angle
    float frontDrive = 1.0f;   // × the preset's front share of an all-wheel drive's torque in a slide
    float speedKeep = 1.0f;    // × the preset's speed kept through the slide (within the engine's power)
    // × the preset's share of the body's turn the path follows in a powered slide: the line
    // holding that turns the speed's direction only, never its size.
    float pathFollow = 1.0f;

    bool operator==(const DriftTuning&) const = default;
};

}  // namespace smk
