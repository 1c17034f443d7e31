#pragma once
// The arithmetic of one scoring frame and of the ground test, kept apart from the components so
// every rule reads as one small function.
#include <optional>
#include "engine/math/Vector3.h"

namespace smk::StuntFrame {

inline constexpr float kDriftFactor = 0.03f;
inline constexpr float kFastSpeed = 200.0f;        // km/h above which speed itself pays
inline constexpr float kSpeedDivisor = 400.0f;
inline constexpr float kAirFactor = 0.2f;
inline constexpr float kAirborneDistance = 1.5f;   // ground farther below than this: in the air
inline constexpr float kGroundRayLength = 200.0f;
inline constexpr float kTiltLow = 60.0f;           // roll or pitch strictly inside (low, high): tipped over
inline constexpr float kTiltHigh = 300.0f;

// What the car tells the scoring in one frame.
struct CarState {
    float speed = 0.0f;  // km/h
    bool drifting = false;
    float driftAngle = 0.0f;
    bool onRoad = false;
    bool grounded = true;
    float jumpHeight = 0.0f;
};

// Drift on a road, speed past 200 km/h and air time, before rounding.
float ContinuousPoints(const CarState& s);
// The frame's points: the sum rounded to the nearest whole number, halves to the even one.
int FramePoints(const CarState& s);

struct GroundResult {
    bool grounded = true;
    float jumpHeight = 0.0f;
};
// The air test. `rayHitDistance` is the distance to the ground straight below the car along its own
// down direction (empty when nothing was hit within the ray's length); `eulerDegrees` the car's
// rotation, each angle in [0, 360). A car on all its wheels keeps its last jump height.
GroundResult GroundTest(bool allWheelsGrounded, std::optional<float> rayHitDistance, const Vector3& eulerDegrees,
                        float lastJumpHeight);

}  // namespace smk::StuntFrame
