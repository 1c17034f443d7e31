/*
 * Turns the scene's lights and render settings into one FrameLighting value for the frame.
 * GatherLighting looks up the sun, lets GatherSun merge it with the player-independent renderer
 * settings, and passes it to GatherLamps so that it is not counted again as a lamp. Ambient, fog
 * and reflection values are then copied over, and GatherSky fills in the sky gradient. What a step
 * does not set keeps the default from the struct.
 */
#include "desktop/FrameLighting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace smk {

namespace {
Color Scaled(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

int ShadowPixels(LightShadowResolution r) {
    switch (r) {
        case LightShadowResolution::Low: return FrameLighting::kShadowResolutionLow;
        case LightShadowResolution::Medium: return FrameLighting::kShadowResolutionMedium;
        case LightShadowResolution::VeryHigh: return FrameLighting::kShadowResolutionVeryHigh;
        default: return FrameLighting::kShadowResolutionHigh;
    }
}

// Without a sun the defaults stay: no sun, black light, no shadows.
void GatherSun(Light* sun, const RendererSettings& settings, FrameLighting& out) {
    if (!sun) return;
    out.hasSun = true;
    out.sunForward = sun->transform().forward().Normalized();
    out.sunToLight = -out.sunForward;
    out.sunColor = Scaled(sun->color, sun->intensity);
    out.shadows = sun->shadows;
    // Soft, Hard or None in the settings replaces the light's own choice, even where the light
    // asks for no shadows; any other value leaves that choice alone.
    if (settings.shadows == ShadowQuality::Soft) out.shadows = LightShadows::Soft;
    if (settings.shadows == ShadowQuality::Hard) out.shadows = LightShadows::Hard;
    if (settings.shadows == ShadowQuality::None) out.shadows = LightShadows::None;
    out.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    // The smaller of the light's size and the cap wins, with the cap held to at least 256: a 2048
    // light under a cap of 1024 gets 1024, and under a cap of 0 gets 256.
    out.shadowResolution = std::min(ShadowPixels(sun->shadowResolution),
                                    std::max(FrameLighting::kShadowResolutionMin, settings.shadowResolutionCap));
    out.vertexLit = sun->renderMode == LightRenderMode::ForceVertex || settings.sunLighting == SunLighting::PerVertex;
}

void GatherLamps(Engine& engine, const Light* sun, const Vector3& viewer, int maxLamps, FrameLighting& out) {
    for (Light* l : RenderRegistry::Of(engine).lights()) {
        // Directional lights other than the sun are dropped, since a lamp needs a position and a
        // range.
        if (l == sun || l->type == LightType::Directional || l->intensity <= 0.0f) continue;
        Lamp lamp;
        lamp.position = l->transform().position();
        // The floor keeps the division by range in the sort below away from zero.
        lamp.range = std::max(l->range, 0.01f);
        lamp.color = Scaled(l->color, l->intensity);
        if (l->type == LightType::Spot) {
            lamp.direction = l->transform().forward().Normalized();
            // A spotAngle of 60 gives cos 30, about 0.87. The clamp keeps the cosine above zero,
            // well clear of the -2 that marks a point light.
            lamp.cosHalfAngle = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        }
        out.lamps.push_back(lamp);
    }
    // The lamps that matter most: the nearest, measured against how far they reach.
    std::sort(out.lamps.begin(), out.lamps.end(), [&](const Lamp& a, const Lamp& b) {
        // A lamp 10 away with range 20 scores 0.5 and comes before one 4 away with range 5, which
        // scores 0.8.
        return Vector3::Distance(a.position, viewer) / a.range < Vector3::Distance(b.position, viewer) / b.range;
    });
    // Clamping before the cast turns a negative maxLamps into 0 rather than a huge size.
    const size_t keep = static_cast<size_t>(std::clamp(maxLamps, 0, FrameLighting::kMaxLamps));
    if (out.lamps.size() > keep) out.lamps.resize(keep);
}

// Each colour the sky material defines overrides its fallback. The horizon falls back to the fog
// colour while fog is on, so the gradient's edge matches the fogged distance.
void GatherSky(const RenderSettingsValues& rs, FrameLighting& out) {
    out.skybox = rs.skybox;
    out.envZenith = rs.ambientSkyColor;
    out.envHorizon = rs.fog ? rs.fogColor : rs.ambientEquatorColor;
    out.envGround = rs.ambientGroundColor;
    if (const auto& sky = rs.skybox) {
        if (sky->HasProperty("_SkyColor")) out.envZenith = sky->GetColor("_SkyColor");
        if (sky->HasProperty("_HorizonColor")) out.envHorizon = sky->GetColor("_HorizonColor");
        if (sky->HasProperty("_GroundColor")) out.envGround = sky->GetColor("_GroundColor");
    }
}
}  // namespace

FrameLighting GatherLighting(Engine& engine, const RendererSettings& settings, const Vector3& viewer) {
    FrameLighting out;
    RenderSettings& rs = RenderSettings::Of(engine);
    Light* sun = RenderRegistry::Of(engine).sun();
    GatherSun(sun, settings, out);
    GatherLamps(engine, sun, viewer, settings.maxLamps, out);
    out.trilight = rs.ambientMode != AmbientMode::Flat;
    out.ambientSky = Scaled(rs.ambientSkyColor, rs.ambientIntensity);
    out.ambientEquator = Scaled(rs.ambientEquatorColor, rs.ambientIntensity);
    out.ambientGround = Scaled(rs.ambientGroundColor, rs.ambientIntensity);
    // With fog off the mode stays 0, though the other fog values are still copied.
    if (rs.fog) out.fogMode = rs.fogMode == FogMode::Linear ? 1 : (rs.fogMode == FogMode::Exponential ? 2 : 3);
    out.fogColor = rs.fogColor;
    out.fogStart = rs.fogStartDistance;
    out.fogEnd = rs.fogEndDistance;
    out.fogDensity = rs.fogDensity;
    // In other modes the reflection stays null, which selects the sky gradient.
    if (rs.defaultReflectionMode == DefaultReflectionMode::Custom) out.reflection = rs.customReflection;
    out.reflectionIntensity = rs.reflectionIntensity;
    GatherSky(rs, out);
    return out;
}

}  // namespace smk
