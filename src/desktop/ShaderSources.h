#pragma once
// The GLSL (version 330 core) of every program the renderer builds. Scene programs share one
// vertex layout (see GpuMeshCache); material programs get their property uniforms from the
// shader catalogue, so a property's name in the engine is its uniform's name in GLSL.
#include <string>

#include "desktop/ShaderCatalog.h"

namespace smk::shader_sources {

// Lit and unlit surfaces (every kind but the sky, projectors and particles).
std::string SurfaceVertex();
std::string SurfaceFragment(MaterialKind kind);
// Depth only, from the sun.
std::string ShadowVertex();
std::string ShadowFragment();
// A triangle over the whole view at the far plane, coloured by the sky.
std::string SkyVertex();
std::string SkyFragment();
// Receivers drawn again with a projector's picture thrown on them.
std::string ProjectorVertex();
std::string ProjectorFragment(MaterialKind kind);
// Camera-facing particle quads.
std::string ParticleVertex();
std::string ParticleFragment();
// Screen-space UI quads, and the scene picture copied onto the window.
std::string OverlayVertex();
std::string OverlayFragment();

}  // namespace smk::shader_sources
