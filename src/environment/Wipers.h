#pragma once
// A car's windscreen wipers: they run, with their sound, when the car starts in the rain, and
// stay still in every other weather.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Animator;
class AudioSource;

class Wipers : public Component {
public:
    Ref<AudioSource> Source;
    std::vector<Ref<Animator>> Animators;

    // True once the wipers were started.
    bool running() const { return running_; }

    void Start() override;

private:
    bool running_ = false;
};

}  // namespace smk
