/*
 * Measures the slide angle in the car's own plane and holds the drift flag between two sets of
 * thresholds. At 30 km/h, an angle of 10 degrees keeps a running drift going but does not start
 * one.
 */
#include "vehicle/DriftDetector.h"

#include <cmath>

namespace smk {

float DriftDetector::Angle(const Vector3& velocity, const Vector3& forward, const Vector3& up, float& signedAngle) {
    signedAngle = 0.0f;
    const Vector3 planarVelocity = Vector3::ProjectOnPlane(velocity, up);
    const Vector3 planarForward = Vector3::ProjectOnPlane(forward, up);
    // Too little planar motion gives angle 0, which also ends a running drift in Update.
    if (planarVelocity.Magnitude() < kMinSpeed || planarForward.SqrMagnitude() <= 0.0f) return 0.0f;
    signedAngle = Vector3::SignedAngle(planarForward, planarVelocity, up);
    return std::fabs(signedAngle);
}

void DriftDetector::Update(const Vector3& velocity, const Vector3& forward, const Vector3& up, float speedKmh) {
    angle_ = Angle(velocity, forward, up, signedAngle_);
    if (!drifting_) {
        drifting_ = angle_ > kOnAngle && speedKmh > kOnSpeed;
    } else if (angle_ < kOffAngle || speedKmh < kOffSpeed) {
        drifting_ = false;
    }
}

}  // namespace smk
