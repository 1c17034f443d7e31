/*
 * Computes the whine's volume and pitch from a single reading, keeping nothing between calls.
 */
#include "core/StraightCutGearbox.h"

#include "engine/math/Mathf.h"

namespace smk {

GearWhineLevel StraightCutGearbox::Whine(const GearWhineState& s) {
    const float revsTop = kRevsShare * s.maxEngineRPM;
    const float speedTop = kSpeedShare * s.maxSpeed;
    // A maximum of zero or less skips the division; r is then 0, which mutes the whine whatever v
    // and t are.
    const float r = revsTop > 0.0f ? Mathf::Clamp(s.engineRPM / revsTop, 0.0f, 1.0f) : 0.0f;
    const float v = speedTop > 0.0f ? Mathf::Clamp(s.speed / speedTop, kMinSpeedFactor, 1.0f) : kMinSpeedFactor;
    const float t = s.throttle > kFullThrottle ? 1.0f : kPartThrottleFactor;
    GearWhineLevel level;
    level.volume = r * v * t;
    level.pitch = kPitchFactor * level.volume;
    return level;
}

}  // namespace smk
