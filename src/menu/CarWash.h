#pragma once
// The car wash beside the car menu: its button sprays the shown car (water and a splash sound),
// stores the car clean at once and fades the dirt off its paint at a steady rate. Showing another
// car stops a running wash; the washed car is stored clean all the same.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace smk {

class AudioClip;
class AudioSource;
class CarSelectionMenu;
class ParticleSystem;
class VehicleDirtManager;

class CarWash : public Component {
public:
    // Dirt taken off per second: a fully dirty car (170) is clean in 1.7 s.
    static constexpr float kWashRate = 100.0f;

    Ref<CarSelectionMenu> SelectionMenu;
    Ref<ParticleSystem> System;
    Ref<AudioSource> Source;
    std::vector<std::shared_ptr<AudioClip>> clips;

    // The wash button.
    void WashCar();
    bool washing() const { return wash_.Running(); }

    void Start() override;
    void OnDestroy() override;

private:
    Routine Wash(Ref<VehicleDirtManager> dirt);
    void StopWash();

    RoutineHandle wash_;
    Event<>::Id changeSub_ = 0;
    bool subscribed_ = false;
};

}  // namespace smk
