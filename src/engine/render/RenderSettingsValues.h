#pragma once
// The values a scene sets for how its world looks: ambient light, fog, sky, the custom reflection
// cube map that car paint reflects, and the sun. A fresh scene starts from these defaults.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/resources/Material.h"
#include "engine/resources/Texture.h"

namespace smk {

class Light;

enum class AmbientMode { Skybox, Trilight, Flat };
enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class DefaultReflectionMode { Skybox, Custom };

struct RenderSettingsValues {
    static constexpr Color kDefaultAmbientSky{0.212f, 0.227f, 0.259f, 1.0f};
    static constexpr Color kDefaultAmbientEquator{0.114f, 0.125f, 0.133f, 1.0f};
    static constexpr Color kDefaultAmbientGround{0.047f, 0.043f, 0.035f, 1.0f};
    static constexpr Color kDefaultFogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr float kDefaultFogDensity = 0.01f;
    static constexpr float kDefaultFogStart = 0.0f;
    static constexpr float kDefaultFogEnd = 300.0f;

    AmbientMode ambientMode = AmbientMode::Flat;
    // The ambient light; in flat mode the only ambient colour.
    Color ambientSkyColor = kDefaultAmbientSky;
    Color ambientEquatorColor = kDefaultAmbientEquator;
    Color ambientGroundColor = kDefaultAmbientGround;
    float ambientIntensity = 1.0f;

    bool fog = false;
    Color fogColor = kDefaultFogColor;
    // The game's weathers set start and end distances, so linear fog is what a scene gets.
    FogMode fogMode = FogMode::Linear;
    float fogDensity = kDefaultFogDensity;
    // May be negative: the fog then already has some strength at the camera.
    float fogStartDistance = kDefaultFogStart;
    float fogEndDistance = kDefaultFogEnd;

    // The sky drawn behind everything; null: no sky, cameras clear to their colour.
    std::shared_ptr<Material> skybox;
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    // The scene's reflection cube map (captured from the sky at each weather change).
    std::shared_ptr<CubeTexture> customReflection;
    float reflectionIntensity = 1.0f;

    // The scene's sun; when unset the brightest enabled directional light serves (RenderRegistry::sun).
    Ref<Light> sun;

    // Same name as the usual engine's: the ambient light is the sky colour.
    Color ambientLight() const { return ambientSkyColor; }
    void SetAmbientLight(const Color& c) { ambientSkyColor = c; }
};

}  // namespace smk
