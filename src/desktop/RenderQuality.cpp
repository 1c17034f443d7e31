#include "desktop/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace smk::render_quality {

namespace {
// Low is the level meant to hold a drive at 60 frames a second on a CPU rasterizer with two threads at 1280x720
// (docs/performance.md has the measured run): fewer pixels, one hard shadow tap from a small
// map over a shorter reach, nearer cull distances, small far things dropped, the sun worked out
// per vertex, no lamps on the ground, the picture stretched to the window by whole pixels, half
// the smoke drawn (each puff denser), one cloud layer, and textures read from one mip level.
constexpr QualityProfile kLow{QualityLevel::Low, "low", 0.5f, ShadowQuality::Hard, 1024, 40.0f, 0.6f, 3.0f, 2.0f,
                              0,                 true,  true, false, 0.5f, 1, false};
constexpr QualityProfile kMedium{QualityLevel::Medium, "medium", 0.75f, ShadowQuality::Soft, 2048, 90.0f, 0.8f,
                                 1.5f,                 1.0f,     2,     true,                false,  true};
constexpr QualityProfile kHigh{QualityLevel::High, "high", 1.0f, ShadowQuality::FromLight, 4096, 120.0f, 1.0f,
                               0.0f,               0.0f,   4,    true,                     false, true};
constexpr std::array<const QualityProfile*, kLevelCount> kProfiles{&kLow, &kMedium, &kHigh};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

const QualityProfile& Profile(QualityLevel level) { return *kProfiles[static_cast<size_t>(level)]; }

const char* NameOf(QualityLevel level) { return Profile(level).name; }

std::optional<QualityLevel> Parse(const std::string& name) {
    const std::string want = Lower(name);
    for (const QualityProfile* p : kProfiles)
        if (want == p->name) return p->level;
    return std::nullopt;
}

bool IsSoftwareRenderer(const std::string& glRenderer) {
    const std::string r = Lower(glRenderer);
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (r.find(word) != std::string::npos) return true;
    return false;
}

QualityLevel DefaultFor(const std::string& glRenderer) {
    return IsSoftwareRenderer(glRenderer) ? QualityLevel::Low : QualityLevel::High;
}

void Apply(QualityLevel level, RendererSettings& s) {
    const QualityProfile& p = Profile(level);
    s.quality = level;
    s.qualityScale = p.renderScale;
    s.shadows = p.shadows;
    s.shadowResolutionCap = p.shadowResolutionCap;
    s.shadowDistance = p.shadowDistance;
    s.cullDistanceScale = p.cullDistanceScale;
    s.detailPixels = p.detailPixels;
    s.casterDetailTexels = p.casterDetailTexels;
    s.maxLamps = p.maxLamps;
    s.softParticles = p.softParticles;
    s.smoothUpscale = p.smoothUpscale;
    s.particleShare = p.particleShare;
    s.skyCloudLayers = p.skyCloudLayers;
    s.trilinearTextures = p.trilinearTextures;
    s.sunLighting = p.perVertexSun ? SunLighting::PerVertex : SunLighting::PerPixel;
}

}  // namespace smk::render_quality
