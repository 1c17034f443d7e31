#pragma once
// Leaves swept along by a fast car: above 80 km/h the speed foliage follows the player's car
// along its path and the weather's own falling foliage rests; slower, the weather's comes back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CarController;
class ParticleSystem;
class WeatherManager;

class SpeedEffects : public Component {
public:
    static constexpr float kFastSpeed = 80.0f;  // km/h

    Ref<CarController> target;
    Ref<ParticleSystem> Foliage;
    Ref<ParticleSystem> WeatherFoliage;

    void Setup();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool FoliageShown() const;
    Ref<WeatherManager> weather_;
    int sub_ = -1;
};

}  // namespace smk
