/*
 * Computes points and volume from the arguments alone, keeping no state between calls.
 */
#include "stunts/NearMissRules.h"

namespace smk::NearMissRules {

bool PassScores(float speedKmh) { return speedKmh >= kScoringSpeed; }

int NearMissPoints(float distance, float rayLength, float speedKmh) {
    // Also keeps a zero ray length out of the division below.
    if (!PassScores(speedKmh) || rayLength <= 0.0f) return 0;
    const float closeness = 1.0f - distance / rayLength;
    // For example, 2 m away on an 8 m ray at 200 km/h: 0.75 * 0.5 * 2000 = 750 points.
    const float points = closeness * (speedKmh / kSpeedDivisor) * kPointScale;
    return points > 0.0f ? static_cast<int>(points) : 0;
}

float WhooshVolume(float speedKmh) {
    const float v = speedKmh / kFullVolumeSpeed;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

int SpeedTrapPoints(float speedKmh) {
    if (speedKmh < kSpeedTrapMinSpeed) return 0;
    return static_cast<int>(speedKmh / kSpeedDivisor * kPointScale);
}

}  // namespace smk::NearMissRules
