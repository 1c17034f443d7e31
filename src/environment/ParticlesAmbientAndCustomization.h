#pragma once
// Tyre smoke: the authored colour times the sun's times the livery's smoke colour. The livery
// loader hands the smoke colour in; every weather change takes the sun anew.
//
// On a car's wheel the ground decides what the wheel throws up: each slipping step the controller
// hands over the ground's particle colour, which becomes the authored colour. On a road that is
// tyre smoke and wears the livery's colour; off the road it is the ground's dust, which only the
// sun tints (a blue smoke livery does not paint the dirt blue).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "vehicle/IWheelParticleColour.h"

namespace smk {

class WeatherManager;

class ParticlesAmbientAndCustomization : public Component, public IWheelParticleColour {
public:
    Color originalColor = Color::white;
    Color customizationColor = Color::white;

    void ApplyColor(const Color& colour);
    void Apply();
    // Whether the effect is tyre smoke now (true until a ground says it is dust).
    bool tintedByLivery() const { return tyreSmoke_; }

    void SetGroundColour(const Color& ground, bool road) override;

    void Start() override;
    void OnDestroy() override;

private:
    Ref<WeatherManager> weather_;
    int sub_ = -1;
    bool tyreSmoke_ = true;
};

}  // namespace smk
