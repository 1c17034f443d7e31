#pragma once
// The drift flag and drift angle of a car, from the planar velocity of its centre of mass: the
// angle between where the car points and where it goes, both taken in the plane square to the
// car's up. The flag comes on above kOnAngle and kOnSpeed together and goes off below kOffAngle
// or kOffSpeed, so it does not flicker at the edge.
#include "engine/math/Vector3.h"

namespace smk {

class DriftDetector {
public:
    static constexpr float kOnAngle = 12.0f;  // degrees
    static constexpr float kOnSpeed = 20.0f;  // km/h
    static constexpr float kOffAngle = 8.0f;
    static constexpr float kOffSpeed = 15.0f;
    // Below this speed (m/s) there is no drift angle to speak of.
    static constexpr float kMinSpeed = 0.5f;

    // The angle (degrees, 0..180) and, in `signedAngle`, the same positive when the car goes to
    // the right of where it points.
    static float Angle(const Vector3& velocity, const Vector3& forward, const Vector3& up, float& signedAngle);

    // One step: velocity in m/s, speed in km/h.
    void Update(const Vector3& velocity, const Vector3& forward, const Vector3& up, float speedKmh);
    bool drifting() const { return drifting_; }
    float angle() const { return angle_; }
    float signedAngle() const { return signedAngle_; }

private:
    float angle_ = 0.0f;
    float signedAngle_ = 0.0f;
    bool drifting_ = false;
};

}  // namespace smk
