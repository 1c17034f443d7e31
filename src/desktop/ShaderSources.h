#pragma once
// The GLSL (version 330 core) of every program the renderer builds. Scene programs share one
// vertex layout (see GpuMeshCache); material programs get their property uniforms from the
// shader catalogue, so a property's name in the engine is its uniform's name in GLSL.
#include <string>

#include "desktop/ShaderCatalog.h"

namespace smk {

// How much work a surface program does per pixel, fixed when the program is built (so a CPU
// rasterizer runs no loops or branches it does not need): how many lamps light a pixel, how
// many shadow map taps a soft shadow takes, and whether the sun and the ambient light are worked
// out per vertex (exact on flat low-poly faces; no highlights) instead of per pixel.
struct SurfaceVariant {
    static constexpr int kMaxLamps = 4;
    static constexpr int kSoftShadowTaps = 9;
    int lamps = kMaxLamps;
    int shadowTaps = kSoftShadowTaps;
    bool vertexLighting = false;

    bool operator==(const SurfaceVariant&) const = default;
    // The #define lines the sources are built with.
    std::string Defines() const;
};

}  // namespace smk

namespace smk::shader_sources {

// Lit and unlit surfaces (every kind but the sky, projectors and particles).
std::string SurfaceVertex(const SurfaceVariant& variant = {});
std::string SurfaceFragment(MaterialKind kind, const SurfaceVariant& variant = {});
// Depth only, from the sun.
std::string ShadowVertex();
std::string ShadowFragment();
// A triangle over the whole view at the far plane, coloured by the sky, with one or two layers
// of drifting clouds.
std::string SkyVertex();
std::string SkyFragment(int cloudLayers = 2);
// Receivers drawn again with a projector's picture thrown on them.
std::string ProjectorVertex();
std::string ProjectorFragment(MaterialKind kind);
// Camera-facing particle quads.
std::string ParticleVertex();
std::string ParticleFragment();
// Screen-space UI quads, and the scene picture copied onto the window.
std::string OverlayVertex();
std::string OverlayFragment();
// The scene picture stretched over the window by one triangle (cheaper than a scaled blit on a
// CPU rasterizer).
std::string PresentVertex();
std::string PresentFragment();

}  // namespace smk::shader_sources
