#pragma once
// Everything that makes one car model drive the way it does: body, mass and balance, wheels and
// suspension, tyres, engine and gearbox, brakes, steering and extras. CarBuilder turns it into a
// car object; the content's car templates fill one per catalogue car.
//
// The car's frame: x to the right, y up, z forward; y = 0 is the road under the car when the
// springs rest at their target position, z = 0 halfway between the axles.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "vehicle/CarDrivetrain.h"
#include "vehicle/DriftTuning.h"
#include "vehicle/WheelFrictionCurve.h"

namespace smk {

enum class DriveType { RearWheel, FrontWheel, AllWheel };

struct CarBlueprint {
    std::string name = "Car";
    // ---- body ----
    float mass = 1200.0f;
    Vector3 bodySize{1.8f, 1.1f, 4.2f};
    float groundClearance = 0.18f;  // from the road to the bottom of the body at rest
    // How far above the bottom of the body its collider starts.
    float colliderLift = 0.15f;
    float centerOfMassHeight = 0.42f;
    float centerOfMassForward = 0.0f;  // z of the centre of mass
    // Share of a solid box's turning inertia the car has about each axis: a car's mass sits low and
    // between the axles, and a little less inertia makes it answer the wheel sooner.
    Vector3 inertiaShare{0.8f, 0.7f, 0.8f};
    // ---- wheels ----
    float wheelbase = 2.6f;
    float frontTrack = 1.56f;
    float rearTrack = 1.56f;
    float wheelRadius = 0.33f;
    float wheelWidth = 0.24f;
    float wheelMass = 20.0f;
    float suspensionDistance = 0.2f;
    float springFrequency = 1.6f;  // Hz of the body bouncing on its springs
    float dampingRatio = 0.55f;
    float targetPosition = 0.5f;
    // Share of the centre of mass height at which the tyres push (0 at the road).
    float forceHeightShare = 0.6f;
    // The tyres' own curves, which the ground table's stiffness multiplies: on the road's
    // forward stiffness 3 the forward peak is a road tyre's 1.1 or so; the side curve peaks at
    // about 1 g on grip mode's road side stiffness 2 (and the drift preset's axle factors bring
    // drift mode's low road side stiffness up to the same level), so the friction ellipse stays
    // within 1.3 of round.
    WheelFrictionCurve forwardFriction{0.12f, 0.37f, 0.5f, 0.31f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.16f, 0.52f, 0.5f, 0.44f, 1.0f};
    // Grip per unit of load falls by this share for each further reference load (N) on a tyre.
    float loadSensitivity = 0.12f;
    float referenceLoad = 3500.0f;
    DriveType drive = DriveType::RearWheel;
    // Each driven axle's differential: open, or limited-slip (the drift cars), which moves up to
    // `lsdMaxBias` of the axle's torque to the slower wheel at `lsdLockTorque` N·m per rad/s.
    enum class Differential { Open, LimitedSlip };
    Differential differential = Differential::Open;
    float lsdLockTorque = 60.0f;
    float lsdMaxBias = 0.35f;
    // An all-wheel drive's share of torque to the front axle.
    float frontDriveShare = 0.4f;
    // ---- engine and gearbox ----
    CarDrivetrain drivetrain;
    float maxspeed = 220.0f;
    // ---- brakes, steering, body ----
    float brakeTorque = 2600.0f;
    float handbrakeTorque = 5000.0f;
    // ABS holds a braked tyre at this share of its forward curve's extremum slip: nearer the peak
    // stops shorter. Each car has its own, so the heavier a car the longer it stops.
    float absSlipShare = 0.85f;
    float antiRollFront = 30000.0f;  // N/m
    float antiRollRear = 22000.0f;
    float dragCoefficient = 0.36f;
    float downforce = 0.6f;
    float steerAngle = 40.0f;
    float highspeedsteerAngle = 10.0f;
    float highspeedsteerAngleAtspeed = 180.0f;
    // How the car takes the drift preset (see DriftTuning).
    DriftTuning drift;
    // ---- extras ----
    bool useNOS = true;
    bool useTurbo = false;
};

}  // namespace smk
