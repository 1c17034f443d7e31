#pragma once
// The driving scene's menu sound player: PlaySound(i) plays Clips[i] once on Source at a fixed
// volume. An index outside the list plays nothing.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class AudioClip;
class AudioSource;

class InRaceMenuSound : public Component {
public:
    static constexpr float kVolume = 0.3f;

    std::vector<std::shared_ptr<AudioClip>> Clips;
    Ref<AudioSource> Source;

    void PlaySound(int i);
};

}  // namespace smk
