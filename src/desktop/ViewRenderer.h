#pragma once
// Draws the whole scene into one view: clear, opaque surfaces, the sky where nothing stands,
// projectors on the opaque surfaces, see-through surfaces, then particles.
#include <vector>

#include "desktop/ParticlePass.h"
#include "desktop/ProjectorPass.h"
#include "desktop/SceneDrawer.h"
#include "desktop/SkyPass.h"

namespace smk {

class Renderer;
class Projector;
class ParticleSystem;

// What is drawn this frame, listed once.
struct SceneContent {
    std::vector<Renderer*> renderers;
    std::vector<Projector*> projectors;
    std::vector<ParticleSystem*> particles;
};

enum class ViewClear { Sky, Color, Depth, Nothing };

class ViewRenderer {
public:
    ViewRenderer(SceneDrawer& drawer, SkyPass& sky, ProjectorPass& projectors, ParticlePass& particles)
        : drawer_(drawer), sky_(sky), projectors_(projectors), particles_(particles) {}
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // Draws into the bound framebuffer's current viewport.
    void Render(const ViewInfo& view, const SceneContent& content, const FrameLighting& lighting,
                const ShadowBinding& shadow, ViewClear clear, const Color& clearColor, const SoftDepth* soft = nullptr);

private:
    SceneDrawer& drawer_;
    SkyPass& sky_;
    ProjectorPass& projectors_;
    ParticlePass& particles_;
    // A 1x1 depth texture that reads "lit", bound where a view has no shadow map: WebGL refuses a
    // draw whose shadow sampler has no depth texture behind it (desktop GL samples nothing there).
    GLuint noShadow_ = 0;
    GLuint NoShadowTexture();
};

}  // namespace smk
