/*
 * Copies a preset's handling values onto a car in one pass and sets the angular drag on its body.
 * Slide values are scaled by the car's own drift tuning when the preset is a drift one.
 */
#include "vehicle/BehaviourPreset.h"

#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"

namespace smk {

void BehaviourPreset::ApplyTo(CarController& car) const {
    // Outside drift mode a default-built tuning stands in, so the car's own one has no effect
    // there.
    const DriftTuning own = driftMode ? car.driftTuning : DriftTuning{};
    car.steeringHelper = steeringHelper;
    car.steerHelperLinearVelStrength = steerHelperLinearVelStrength;
    car.steerHelperAngularVelStrength = steerHelperAngularVelStrength;
    car.angularHelperInSlide = angularHelperInSlide;
    car.tractionHelper = tractionHelper;
    car.tractionHelperStrength = tractionHelperStrength;
    car.ABS = ABS;
    car.ESP = ESP;
    car.TCS = TCS;
    car.tcsMaxSpeed = tcsMaxSpeed;
    car.tcsSlideAngle = tcsSlideAngle;
    car.counterSteering = counterSteering;
    // Scaled from the preset's value, not the car's current one, so applying a preset twice does
    // not compound the factor.
    car.counterSteeringFactor = counterSteeringFactor * own.counterSteer;
    car.heldSlideCounterSteerShare = heldSlideCounterSteerShare;
    car.frontSidewaysGrip = frontSidewaysGrip;
    car.slideFrontGripScale = own.frontGrip;
    car.rearSidewaysGrip = rearSidewaysGrip;
    car.slideRearGripScale = own.rearGrip;
    car.forwardGrip = forwardGrip;
    car.driftSpeedKeep = driftSpeedKeep * own.speedKeep;
    car.handbrakeYawAssist = handbrakeYawAssist;
    car.handbrakePathFollow = handbrakePathFollow;
    car.handbrakeExitAlign = handbrakeExitAlign;
    car.driftPathFollow = driftPathFollow * own.pathFollow;
    car.slideFrontDriveScale = slideFrontDriveScale * own.frontDrive;
    car.antiRollFactor = antiRollFactor;
    // A car without a body still gets all the values above.
    if (Rigidbody* rb = car.rigidbody()) rb->SetAngularDrag(angularDrag);
}

}  // namespace smk
