#pragma once
// A car's own turbo sounds, replacing the package's default whistle and blow-off clips, with the
// blow-off volume.
#include <memory>
#include <vector>

namespace smk {

class AudioClip;

class ITurboSoundOverride {
public:
    // The blow-off volume of a car without its own turbo sounds.
    static constexpr float kDefaultBlowoutVolume = 0.3f;

    virtual ~ITurboSoundOverride() = default;
    virtual std::shared_ptr<AudioClip> turboWhistleClip() const = 0;
    virtual const std::vector<std::shared_ptr<AudioClip>>& blowoutClips() const = 0;
    virtual float blowoutVolume() const = 0;
};

}  // namespace smk
