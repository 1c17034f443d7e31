#pragma once
// A light source: the scene's sun (directional), lamps (point) and headlights (spot). The
// weather sets the sun's colour and intensity; the graphics settings choose per-pixel or
// per-vertex lighting and the shadow kind.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace smk {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };
enum class LightShadowResolution { FromQualitySettings, Low, Medium, High, VeryHigh };

class Light : public Component {
public:
    static constexpr float kDefaultRange = 10.0f;
    static constexpr float kDefaultSpotAngle = 30.0f;

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    // How far a point or spot light reaches.
    float range = kDefaultRange;
    // Full cone angle of a spot light, degrees.
    float spotAngle = kDefaultSpotAngle;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LightShadowResolution shadowResolution = LightShadowResolution::FromQualitySettings;
    LightRenderMode renderMode = LightRenderMode::Auto;
    uint32_t cullingMask = 0xFFFFFFFFu;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace smk
