#pragma once
// A car's own exhaust flame sounds, taken by its exhaust effects instead of the package's.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "vehicle/IExhaustFlameSounds.h"

namespace smk {

class AudioClip;

class OverrideCarFlameSound : public Component, public IExhaustFlameSounds {
public:
    std::vector<std::shared_ptr<AudioClip>> exhaustFlameClips;

    const std::vector<std::shared_ptr<AudioClip>>& flameClips() const override { return exhaustFlameClips; }
};

}  // namespace smk
