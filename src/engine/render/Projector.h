#pragma once
// Throws its material onto the surfaces below it, like a slide projector: the car's blob shadow
// and its underbody neon glow. It projects along its object's forward.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/resources/Material.h"

namespace smk {

class Projector : public Component {
public:
    static constexpr float kDefaultFieldOfView = 60.0f;
    static constexpr float kDefaultOrthographicSize = 10.0f;
    static constexpr float kDefaultNearClip = 0.1f;
    static constexpr float kDefaultFarClip = 100.0f;

    // Shared as it is: code that tints one car's neon gives the projector its own copy first.
    std::shared_ptr<Material> material;
    float fieldOfView = kDefaultFieldOfView;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = kDefaultOrthographicSize;
    float nearClipPlane = kDefaultNearClip;
    float farClipPlane = kDefaultFarClip;
    // Layers the projection does not fall on (the car's own body, say).
    uint32_t ignoreLayers = 0;

    bool IgnoresLayer(int layer) const {
        return layer >= 0 && layer < 32 && (ignoreLayers & (1u << static_cast<unsigned>(layer))) != 0;
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace smk
