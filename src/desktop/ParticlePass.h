#pragma once
// Draws every playing particle system as camera-facing quads, one draw per system, with its
// material: see-through puffs, or glowing sparks with an additive material. Without a texture of
// their own, smoke and dust take the renderer's puff picture (each puff turned its own way,
// growing and thinning out as it ages) and glowing or material-less effects its spark. Drawn
// into a scene picture whose depth can be read, particles fade out where they meet a surface
// instead of ending in a hard line (soft particles).
#include <vector>

#include "engine/math/Vector3.h"

#include "desktop/MaterialBinder.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/RendererSettings.h"

namespace smk {

class ParticleSystem;
struct Particle;

// The scene picture's depth, for soft particles: its texture, a framebuffer with the colour
// alone (so the depth can be read while drawing), and the picture's size.
struct SoftDepth {
    GLuint depthTexture = 0;
    GLuint colorOnlyFramebuffer = 0;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
};

enum class QuadStyle { Plain, Billow, Spark };

class ParticlePass {
public:
    // Floats per vertex: position 3, uv 2, colour 4.
    static constexpr int kFloatsPerVertex = 9;
    // Metres over which a particle fades in front of the surface it meets.
    static constexpr float kSoftRange = 1.0f;

    ParticlePass(ProgramLibrary& programs, MaterialBinder& binder, RenderStats& stats);
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    // `soft` null: particles are depth tested as they are, with no fade.
    void Draw(const std::vector<ParticleSystem*>& systems, const ViewInfo& view, const FrameLighting& lighting,
              const SoftDepth* soft = nullptr);
    // The share (0..1) of see-through particles drawn; each kept one is drawn denser to make up.
    void SetShare(float share) { share_ = share; }
    // The quads of one system as triangles, facing a viewer turned by `viewRotation`; with a
    // share under 1 only that share of the particles (the same ones every frame of their life).
    static std::vector<float> Quads(const ParticleSystem& system, const Quaternion& viewRotation,
                                    QuadStyle style = QuadStyle::Plain, float share = 1.0f);
    // Whether a particle is among the drawn `share`: fixed for its life.
    static bool Kept(const Particle& p, float share);
    // The opacity a kept particle takes so that the thinned cloud covers as much as the whole.
    static float DenserAlpha(float alpha, float share);

private:
    static void Stretch(const Particle& p, const Vector3& forward, float seconds, Vector3& ax, Vector3& ay,
                        float& halfLength);
    void Begin(GlProgram& p, const ViewInfo& view, const FrameLighting& lighting, const SoftDepth* soft);
    void End(const SoftDepth* soft);

    ProgramLibrary& programs_;
    MaterialBinder& binder_;
    RenderStats& stats_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint smoke_ = 0;
    GLuint spark_ = 0;
    float share_ = 1.0f;
};

}  // namespace smk
