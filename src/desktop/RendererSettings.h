#pragma once
// The player's graphics choices that the renderer applies on top of what a scene asks for.
namespace smk {

enum class SunLighting { PerPixel, PerVertex };
enum class ShadowQuality { FromLight, Soft, Hard, None };
enum class QualityLevel { Low, Medium, High };

struct RendererSettings {
    static constexpr float kMinRenderScale = 0.25f;
    // The 3D picture is drawn at this fraction of the window's pixels and stretched up; the UI
    // is always drawn at full size.
    float renderScale = 1.0f;
    // Mip levels skipped on every texture (the texture-quality option: 0 full size, 1 half...).
    int textureMipLimit = 0;
    // Trilinear textures blend two mip levels (off: the nearest level alone, half the reads).
    bool trilinearTextures = true;
    // Overrides the sun's own render mode when set to PerVertex.
    SunLighting sunLighting = SunLighting::PerPixel;
    // Overrides the sun's own shadow kind unless FromLight.
    ShadowQuality shadows = ShadowQuality::FromLight;
    // Shadows are drawn this far from the camera.
    float shadowDistance = 120.0f;
    // What the quality level sets (desktop/RenderQuality.h writes these together).
    QualityLevel quality = QualityLevel::High;
    // The level's share of the pixels, on top of renderScale (which the device sets for full screen).
    float qualityScale = 1.0f;
    // The sun's shadow map is never bigger than this, whatever the light asks.
    int shadowResolutionCap = 4096;
    // Scales each camera's per-layer cull distances (and its far clip for what is culled).
    float cullDistanceScale = 1.0f;
    // Level of detail: a renderer whose bounds cover fewer pixels of the view's height than this
    // is left out, and a shadow caster smaller than casterDetailTexels texels of the shadow map.
    float detailPixels = 0.0f;
    float casterDetailTexels = 0.0f;
    // Point and spot lights that light each pixel (the nearest ones).
    int maxLamps = 4;
    // The scene picture is stretched over the window blending neighbouring pixels (else by whole pixels).
    bool smoothUpscale = true;
    // Particles fade where they meet the ground and walls instead of ending in a hard line.
    bool softParticles = true;
    // The share of see-through particles drawn (0..1): a thinned cloud of smoke or rain, each
    // drawn puff a little denser so the whole looks as thick.
    float particleShare = 1.0f;
    // The sky's drifting cloud layers: 2 (a broad and a fine one) or 1 (the broad one).
    int skyCloudLayers = 2;
    // Waits for each pass to finish and times it (RenderStats::passMs): for profiling only, as
    // the waits take away the overlap of the CPU and the graphics device.
    bool timePasses = false;
    // The physics world's outlines over the main camera's view (F3 in the game).
    bool physicsDebug = false;
};

// What one frame cost, read by the measured runs and the frame-time display.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
    int probeFaces = 0;
    // With timePasses: milliseconds of the shadow map, the probes, the cameras, the stretch to the
    // window and the UI.
    enum Pass { kShadowPass, kProbePass, kCameraPass, kBlitPass, kUiPass, kPassCount };
    double passMs[kPassCount] = {};
    void Reset() { *this = RenderStats{}; }
};

}  // namespace smk
