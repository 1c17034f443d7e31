#pragma once
// Authoring help on a car template: SetupAudio copies the flame clips into the car's
// OverrideCarFlameSound and the turbo whistle and blow-off clips into its OverrideCarTurboSound
// (each skipped when the car has no such component).
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace smk {

class AudioClip;

class CarSoundUtility : public Component {
public:
    std::vector<std::shared_ptr<AudioClip>> flames;
    std::shared_ptr<AudioClip> turboWhistle;
    std::vector<std::shared_ptr<AudioClip>> turbos;

    void SetupAudio();
};

}  // namespace smk
