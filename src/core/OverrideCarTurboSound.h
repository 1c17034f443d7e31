#pragma once
// A car's own turbo sounds: its whistle and blow-off clips replace the package's, and
// `TurboVolume` is its blow-off volume.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "vehicle/ITurboSoundOverride.h"

namespace smk {

class AudioClip;

class OverrideCarTurboSound : public Component, public ITurboSoundOverride {
public:
    std::shared_ptr<AudioClip> turboClip;
    std::vector<std::shared_ptr<AudioClip>> blowoutClip;
    float TurboVolume = kDefaultBlowoutVolume;

    std::shared_ptr<AudioClip> turboWhistleClip() const override { return turboClip; }
    const std::vector<std::shared_ptr<AudioClip>>& blowoutClips() const override { return blowoutClip; }
    float blowoutVolume() const override { return TurboVolume; }
};

}  // namespace smk
