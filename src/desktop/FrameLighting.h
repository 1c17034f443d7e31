#pragma once
// What lights the world this frame, gathered once from the scene's render settings and lights:
// the sun (direction, colour times intensity, shadow kind), up to kMaxLamps point and spot lights
// nearest the camera, the ambient colours, the fog, the reflection the scene hands to shiny
// materials, and the sky.
#include <memory>
#include <vector>

#include "desktop/RendererSettings.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettingsValues.h"
#include "engine/resources/Material.h"

namespace smk {

class Engine;

struct Lamp {
    Vector3 position;
    float range = 10.0f;
    Color color;          // times intensity
    Vector3 direction;    // spot lights
    float cosHalfAngle = -2.0f;  // below -1: a point light
};

struct FrameLighting {
    static constexpr int kMaxLamps = 4;
    static constexpr int kShadowResolutionMin = 256;
    static constexpr int kShadowResolutionLow = 512;
    static constexpr int kShadowResolutionMedium = 1024;
    static constexpr int kShadowResolutionHigh = 2048;
    static constexpr int kShadowResolutionVeryHigh = 4096;

    bool hasSun = false;
    Vector3 sunToLight{0.0f, 1.0f, 0.0f};  // unit vector from a surface toward the sun
    Vector3 sunForward{0.0f, -1.0f, 0.0f}; // the way the sunlight travels
    Color sunColor = Color::black;         // colour times intensity
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int shadowResolution = kShadowResolutionHigh;
    bool vertexLit = false;

    bool trilight = false;
    Color ambientSky, ambientEquator, ambientGround;
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    Color fogColor;
    float fogStart = 0.0f, fogEnd = 300.0f, fogDensity = 0.01f;

    std::shared_ptr<CubeTexture> reflection;  // null: shiny materials reflect a sky gradient
    float reflectionIntensity = 1.0f;
    Color envZenith, envHorizon, envGround;   // that gradient, from the sky material when there is one
    std::shared_ptr<Material> skybox;

    std::vector<Lamp> lamps;
};

FrameLighting GatherLighting(Engine& engine, const RendererSettings& settings, const Vector3& viewer);

}  // namespace smk
