#pragma once
// What the rain adds to a scene beyond its light and sky: the falling rain around the player and
// roads that shine wet. It follows the weather manager's slot as soon as a weather is applied.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Material;

class WeatherLook : public Component {
public:
    struct WetMaterial {
        std::shared_ptr<Material> mat;
        float dryGlossiness = 0.1f;
    };
    static constexpr float kWetGlossiness = 0.75f;
    static constexpr float kWetReflection = 0.35f;

    Ref<GameObject> Rain;
    std::vector<WetMaterial> WetMaterials;

    // The slot the look was last set for; -1 before the first weather.
    int shownSlot() const { return shown_; }

    void Update() override;

private:
    void Show(bool rain);
    int shown_ = -1;
};

}  // namespace smk
