#pragma once
// A car's horn: the clip, and the source the car controller builds for it ("Car Hupe Source").
// A car without a component implementing this has no horn.
#include <memory>

namespace smk {

class AudioClip;
class AudioSource;

class IHornSound {
public:
    virtual ~IHornSound() = default;
    virtual std::shared_ptr<AudioClip> hornClip() const = 0;
    virtual AudioSource* hornSource() const = 0;
    // The controller hands over the source it built.
    virtual void SetHornSource(AudioSource* source) = 0;
};

}  // namespace smk
