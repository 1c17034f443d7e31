#pragma once
// A straight-cut gearbox's whine. With `useStraightCutGearboxSound` set the car controller adds a
// looping source with `straightCutGearboxClip` (audible from 3 to 13 units, linear roll-off) and
// sets it every physics step to volume r × v × t and pitch twice that, where
//   r = revs / (0.9 × maximum revs), kept within 0..1,
//   v = speed / (0.8 × maximum speed), kept within 0.5..1,
//   t = 1 when the throttle is above 0.9, else 0.7.
#include <memory>

#include "engine/core/Component.h"
#include "vehicle/IGearWhineSound.h"

namespace smk {

class AudioClip;

class StraightCutGearbox : public Component, public IGearWhineSound {
public:
    static constexpr float kRevsShare = 0.9f;
    static constexpr float kSpeedShare = 0.8f;
    static constexpr float kMinSpeedFactor = 0.5f;
    static constexpr float kFullThrottle = 0.9f;
    static constexpr float kPartThrottleFactor = 0.7f;
    static constexpr float kPitchFactor = 2.0f;

    bool useStraightCutGearboxSound = false;
    std::shared_ptr<AudioClip> straightCutGearboxClip;

    static GearWhineLevel Whine(const GearWhineState& state);

    bool gearWhineEnabled() const override { return useStraightCutGearboxSound; }
    std::shared_ptr<AudioClip> gearWhineClip() const override { return straightCutGearboxClip; }
    GearWhineLevel GearWhine(const GearWhineState& state) const override { return Whine(state); }
};

}  // namespace smk
