#pragma once
// The police light bar: its red and blue lenses flash in turn, each with its own light, while the
// bar is shown (the police car shows it only while chasing).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace smk {

class Light;
class Material;

class SirenLights : public Component {
public:
    static constexpr double kDefaultPeriod = 0.5;  // s for one red and one blue flash
    static constexpr float kDimShare = 0.15f;      // of the lit colour a lens keeps while dark

    std::shared_ptr<Material> redLens;
    std::shared_ptr<Material> blueLens;
    Ref<Light> redLight;
    Ref<Light> blueLight;
    Color red{1.f, 0.05f, 0.05f, 1.f};
    Color blue{0.1f, 0.3f, 1.f, 1.f};
    double period = kDefaultPeriod;

    // True while the red half of the flash is lit at `seconds`.
    bool RedLitAt(double seconds) const;

    void Update() override;
};

}  // namespace smk
