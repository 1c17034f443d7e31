#pragma once
// A car's own exhaust flame sounds; the exhaust effects take them instead of the package's.
#include <memory>
#include <vector>

namespace smk {

class AudioClip;

class IExhaustFlameSounds {
public:
    virtual ~IExhaustFlameSounds() = default;
    virtual const std::vector<std::shared_ptr<AudioClip>>& flameClips() const = 0;
};

}  // namespace smk
