#pragma once
// Draws every playing particle system as camera-facing quads, one draw per system, with its
// material: see-through puffs, or glowing sparks with an additive material.
#include <vector>

#include "desktop/MaterialBinder.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/RendererSettings.h"

namespace smk {

class ParticleSystem;

class ParticlePass {
public:
    // Floats per vertex: position 3, uv 2, colour 4.
    static constexpr int kFloatsPerVertex = 9;

    ParticlePass(ProgramLibrary& programs, MaterialBinder& binder, RenderStats& stats);
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void Draw(const std::vector<ParticleSystem*>& systems, const ViewInfo& view, const FrameLighting& lighting);
    // The quads of one system as triangles, facing a viewer turned by `viewRotation`.
    static std::vector<float> Quads(const ParticleSystem& system, const Quaternion& viewRotation);

private:
    ProgramLibrary& programs_;
    MaterialBinder& binder_;
    RenderStats& stats_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
};

}  // namespace smk
