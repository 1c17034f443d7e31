#pragma once
// Tyre smoke: the authored colour times the sun's times the livery's smoke colour. The livery
// loader hands the smoke colour in; every weather change takes the sun anew.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace smk {

class WeatherManager;

class ParticlesAmbientAndCustomization : public Component {
public:
    Color originalColor = Color::white;
    Color customizationColor = Color::white;

    void ApplyColor(const Color& colour);
    void Apply();

    void Start() override;
    void OnDestroy() override;

private:
    Ref<WeatherManager> weather_;
    int sub_ = -1;
};

}  // namespace smk
