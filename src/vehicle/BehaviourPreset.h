#pragma once
// A handling preset: the driving helpers and assists a car gets when the preset is chosen
// (index 1 grip, index 2 drift, as the handling switch of the driving scene names them).
#include <string>

namespace smk {

class CarController;

struct BehaviourPreset {
    std::string name;
    // The drift preset: each car's DriftTuning scales its slide values when it goes on.
    bool driftMode = false;
    // Steer helper: the velocity follows a share of the body's turn each step (linear), and the
    // turn rate is pulled toward the one the front wheels ask for (angular).
    bool steeringHelper = true;
    float steerHelperLinearVelStrength = 0.1f;
    float steerHelperAngularVelStrength = 0.1f;
    // Off: the angular helper lets go while the car drifts under power, so the slide's turn is
    // the driver's to hold with the throttle and the wheel (the helper would pull it toward the
    // counter-steered front wheels' turn and straighten the car).
    bool angularHelperInSlide = true;
    // Traction helper: the front tyres let go of part of their side grip while the car spins,
    // so a slide does not snap round.
    bool tractionHelper = true;
    float tractionHelperStrength = 0.1f;
    // Assists.
    bool ABS = true;
    bool ESP = false;
    bool TCS = true;
    // TCS works only below this speed (km/h): a launch that bites, and wheelspin for a slide above it.
    float tcsMaxSpeed = 1.0e6f;
    // TCS lets go while the car slides more than this (degrees), so the throttle holds a slide.
    float tcsSlideAngle = 180.0f;
    // Counter-steering: the front wheels turn into a slide by this share of the drift angle.
    bool counterSteering = false;
    float counterSteeringFactor = 0.5f;
    // Share of the counter-steering left while the driver holds the slide with the wheel turned:
    // the rest of the counter-steer is the driver's. Hands off, the assist catches the slide whole.
    float heldSlideCounterSteerShare = 1.0f;
    // Multipliers on the ground's stiffness for each axle's side grip and for forward grip.
    float frontSidewaysGrip = 1.0f;
    float rearSidewaysGrip = 1.0f;
    float forwardGrip = 1.0f;
    // Angular drag of the body (damps spins).
    float angularDrag = 0.1f;
    // Share of the forward pull lost to a slide that the car gets back while drifting under throttle.
    float driftSpeedKeep = 0.0f;
    // Turn (rad/s² at full steer) added while the handbrake is pulled, so the tail comes round
    // when the player asks for it; the added turn stops at kMaxAssistYawRate.
    float handbrakeYawAssist = 0.0f;
    // While the handbrake is pulled (and for a moment after), the path follows this share of the
    // body's turn, so a handbrake turn turns the car's way and not just its nose.
    float handbrakePathFollow = 0.0f;
    // In the moment after the handbrake is let go, unless the driver holds the slide, the path
    // turns toward where the car points at this rate (per second, of the slide's angle): a
    // flick turns the car's way, and it comes out of the slide going where it points.
    float handbrakeExitAlign = 0.0f;
    // While the car drifts under power, the path follows this share of the body's turn: how a
    // held slide keeps to its line (the speed is untouched, only its direction).
    float driftPathFollow = 0.0f;
    // While the car drifts, an all-wheel drive's front share of the torque is scaled by this, so
    // the rear wheels keep the slide going and the front ones pull it along its line.
    float slideFrontDriveScale = 1.0f;
    // Multiplier on the car's anti-roll bars.
    float antiRollFactor = 1.0f;

    // Puts these helpers and assists on a car (and the angular drag on its body).
    void ApplyTo(CarController& car) const;
};

}  // namespace smk
