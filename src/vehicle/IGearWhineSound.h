#pragma once
// A straight-cut gearbox's whine: whether the car has it, its clip and how loud and high it sounds
// for the car's state. The controller builds a looping source for it (audible from kMinDistance to
// kMaxDistance, linear roll-off) and sets its volume and pitch every physics step.
#include <memory>

namespace smk {

class AudioClip;

struct GearWhineState {
    float engineRPM = 0.0f;
    float maxEngineRPM = 1.0f;
    float speed = 0.0f;     // km/h
    float maxSpeed = 1.0f;  // km/h
    float throttle = 0.0f;  // 0..1
};

struct GearWhineLevel {
    float volume = 0.0f;
    float pitch = 0.0f;
};

class IGearWhineSound {
public:
    static constexpr float kMinDistance = 3.0f;
    static constexpr float kMaxDistance = 13.0f;

    virtual ~IGearWhineSound() = default;
    virtual bool gearWhineEnabled() const = 0;
    virtual std::shared_ptr<AudioClip> gearWhineClip() const = 0;
    virtual GearWhineLevel GearWhine(const GearWhineState& state) const = 0;
};

}  // namespace smk
