#pragma once
// The player's graphics choices that the renderer applies on top of what a scene asks for.
namespace smk {

enum class SunLighting { PerPixel, PerVertex };
enum class ShadowQuality { FromLight, Soft, Hard, None };

struct RendererSettings {
    static constexpr float kMinRenderScale = 0.25f;
    // The 3D picture is drawn at this fraction of the window's pixels and stretched up; the UI
    // is always drawn at full size.
    float renderScale = 1.0f;
    // Mip levels skipped on every texture (the texture-quality option: 0 full size, 1 half...).
    int textureMipLimit = 0;
    // Overrides the sun's own render mode when set to PerVertex.
    SunLighting sunLighting = SunLighting::PerPixel;
    // Overrides the sun's own shadow kind unless FromLight.
    ShadowQuality shadows = ShadowQuality::FromLight;
    // Shadows are drawn this far from the camera.
    float shadowDistance = 120.0f;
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
    void Reset() { *this = RenderStats{}; }
};

}  // namespace smk
