#pragma once
// A car's horn. The car controller builds the horn source ("Car Hupe Source") with `HupeClip` when
// the car is created and stores it in `HupeSource`; the dashboard's horn button asks the
// controller to honk, which flashes the high beams for the clip's length while it sounds.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/IHornSound.h"

namespace smk {

class AudioClip;

class CarHupe : public Component, public IHornSound {
public:
    Ref<AudioSource> HupeSource;
    std::shared_ptr<AudioClip> HupeClip;

    // Plays the horn once.
    void PlayCarHupe();

    std::shared_ptr<AudioClip> hornClip() const override { return HupeClip; }
    AudioSource* hornSource() const override { return HupeSource.Get(); }
    void SetHornSource(AudioSource* source) override { HupeSource = source; }
};

}  // namespace smk
