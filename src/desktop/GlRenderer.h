#pragma once
// The desktop renderer: draws a frame of the engine's world and UI with OpenGL 3.3 core. Per
// frame: gather the lighting, draw the sun's shadow map, fill the reflection probes that asked,
// draw every camera in depth order (into its target texture, or into the scene picture at the
// render scale), stretch the scene picture over the window, and draw the UI on top at full size.
// Needs a current GL context; the window owns that.
#include <chrono>
#include <map>
#include <memory>

#include "desktop/FontAtlas.h"
#include "desktop/GpuMeshCache.h"
#include "desktop/GpuTextureCache.h"
#include "desktop/MaterialBinder.h"
#include "desktop/ParticlePass.h"
#include "desktop/PhysicsDebugPass.h"
#include "desktop/ProbeCapture.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/ProjectorPass.h"
#include "desktop/RenderTarget.h"
#include "desktop/RenderQuality.h"
#include "desktop/RendererSettings.h"
#include "desktop/SceneDrawer.h"
#include "desktop/ShadowMap.h"
#include "desktop/SkyPass.h"
#include "desktop/UiPass.h"
#include "desktop/ViewRenderer.h"
#include "engine/core/Ref.h"

namespace smk {

class Camera;
class Engine;
class Log;

class GlRenderer {
public:
    explicit GlRenderer(Log& log, const std::string& fontPath = FontLibrary::kDefaultFontPath);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    RendererSettings& settings() { return settings_; }
    // The quality level chosen for this device when the renderer was made (see RenderQuality.h).
    QualityLevel deviceQuality() const { return deviceQuality_; }
    void SetQuality(QualityLevel level);
    // The GL_RENDERER string of the context this renderer draws with.
    const std::string& deviceName() const { return deviceName_; }
    const RenderStats& stats() const { return stats_; }
    bool hasFont() const { return fonts_.ok(); }

    // Draws the frame into the default framebuffer of width x height pixels (not swapped).
    void RenderFrame(Engine& engine, int width, int height);
    // The window's picture as last drawn (row 0 at the top), for screenshots and tests.
    std::shared_ptr<Texture> ReadScreen(int width, int height) const;

    // Bytes the renderer has put on the GPU for meshes and textures.
    size_t uploadedBytes() const { return meshes_.uploadedBytes() + textures_.uploadedBytes(); }

private:
    struct CameraTarget {
        Ref<Camera> camera;
        std::unique_ptr<RenderTarget> target;
    };
    void DrawShadows(const SceneContent& content, const FrameLighting& lighting, const ViewInfo* mainView);
    void DrawCamera(Engine& engine, Camera& camera, const SceneContent& content, const FrameLighting& lighting,
                    double time, bool main);
    RenderTarget& TargetFor(Camera& camera);
    // With settings().timePasses: finishes the GL work so far and books its time to `pass`.
    void EndPass(int pass);
    // The scene picture over the whole window.
    void Present(int width, int height);
    // Frees what no scene holds any more (and gives a large release back to the system).
    void CollectUnused();
    static constexpr size_t kReleaseToSystemBytes = size_t{4} << 20;

    Log& log_;
    RendererSettings settings_;
    std::string deviceName_;
    QualityLevel deviceQuality_ = QualityLevel::High;
    RenderStats stats_;
    ProgramLibrary programs_;
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    FontLibrary fonts_;
    MaterialBinder binder_{textures_};
    SceneDrawer drawer_{programs_, meshes_, binder_, stats_};
    SkyPass sky_{programs_, binder_, stats_};
    ProjectorPass projectors_{programs_, binder_, drawer_};
    ParticlePass particles_{programs_, binder_, stats_};
    ShadowMap shadow_;
    ViewRenderer views_{drawer_, sky_, projectors_, particles_};
    ProbeCapture probes_{views_, textures_, stats_};
    UiPass ui_{programs_, textures_, fonts_, stats_};
    PhysicsDebugPass physicsLines_{programs_, stats_};
    RenderTarget scene_{RenderTarget::Kind::ColorDepth};
    std::vector<CameraTarget> cameraTargets_;
    uint64_t stamp_ = 0;
    GLuint presentVao_ = 0;
    std::chrono::steady_clock::time_point passStart_{};
};

}  // namespace smk
