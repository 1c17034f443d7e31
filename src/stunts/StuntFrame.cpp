#include "stunts/StuntFrame.h"

#include "engine/math/Rounding.h"

namespace smk::StuntFrame {

float ContinuousPoints(const CarState& s) {
    const float drift = (s.drifting && s.onRoad) ? s.driftAngle * s.speed * kDriftFactor : 0.0f;
    const float fast = s.speed > kFastSpeed ? s.speed / kSpeedDivisor : 0.0f;
    const float air = s.grounded ? 0.0f : s.jumpHeight * kAirFactor;
    return drift + fast + air;
}

int FramePoints(const CarState& s) { return RoundToIntHalfEven(ContinuousPoints(s)); }

namespace {
bool Tipped(float degrees) { return degrees > kTiltLow && degrees < kTiltHigh; }
}  // namespace

GroundResult GroundTest(bool allWheelsGrounded, std::optional<float> rayHitDistance, const Vector3& eulerDegrees,
                        float lastJumpHeight) {
    if (allWheelsGrounded) return {true, lastJumpHeight};
    GroundResult r{true, 0.0f};
    if (rayHitDistance && *rayHitDistance > kAirborneDistance) r = {false, *rayHitDistance};
    // A car on its side or roof is not flying, however far the ground is along its own down.
    if (Tipped(eulerDegrees.z) || Tipped(eulerDegrees.x)) r = {true, 0.0f};
    return r;
}

}  // namespace smk::StuntFrame
