#pragma once
// A particle effect lit by the sun: its start colour is the authored colour times the sun's,
// channel by channel, taken anew at every weather change.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace smk {

class WeatherManager;

class ParticlesAmbientColor : public Component {
public:
    Color originalColor = Color::white;

    void Apply();

    void Start() override;
    void OnDestroy() override;

private:
    Ref<WeatherManager> weather_;
    int sub_ = -1;
};

}  // namespace smk
