#pragma once
// The graphics quality levels: how much of the frame the renderer spends on pixels (render
// scale), on the sun's shadow (kind, map size, reach), on far and small things (cull distances,
// level of detail) and on lamps. A level is chosen from the device when the window opens: a
// software rasterizer starts low, a real graphics card high. The graphics settings pick one later.
#include <optional>
#include <string>

#include "desktop/RendererSettings.h"

namespace smk {

struct QualityProfile {
    QualityLevel level = QualityLevel::High;
    const char* name = "high";
    float renderScale = 1.0f;
    ShadowQuality shadows = ShadowQuality::FromLight;
    int shadowResolutionCap = 2048;
    float shadowDistance = 120.0f;
    float cullDistanceScale = 1.0f;
    float detailPixels = 0.0f;
    float casterDetailTexels = 0.0f;
    int maxLamps = 4;
    bool softParticles = true;
    bool perVertexSun = false;
    bool smoothUpscale = true;
    float particleShare = 1.0f;
    int skyCloudLayers = 2;
    bool trilinearTextures = true;
};

namespace render_quality {

inline constexpr int kLevelCount = 3;

const QualityProfile& Profile(QualityLevel level);
// "low", "medium", "high" (any case); nothing for another word.
std::optional<QualityLevel> Parse(const std::string& name);
const char* NameOf(QualityLevel level);
// Mesa's software rasterizers and other CPU renderers, by the GL_RENDERER string.
bool IsSoftwareRenderer(const std::string& glRenderer);
QualityLevel DefaultFor(const std::string& glRenderer);
// Writes a level's values into the renderer's settings (the device's own render scale is kept).
void Apply(QualityLevel level, RendererSettings& settings);

}  // namespace render_quality
}  // namespace smk
