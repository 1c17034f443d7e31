/*
 * Builds GL programs on demand and keeps them for reuse. The getters pick a slot, the shader
 * sources and the material kind whose samplers apply, then pass these to one shared build step
 * that compiles only when the slot is empty. Surface programs depend on the current variant and
 * the sky program on its cloud layer count, so a change of either empties the slots concerned.
 * Texture units follow the catalogue's order, so code that binds textures can work out the same
 * numbers without asking the program.
 */
#include "desktop/ProgramLibrary.h"

#include <stdexcept>

#include "desktop/ShaderSources.h"
#include "engine/core/Log.h"

namespace smk {

MaterialKind ProgramLibrary::SurfaceKindOf(MaterialKind kind) {
    switch (kind) {
        case MaterialKind::Sky: return MaterialKind::Unlit;
        case MaterialKind::ProjectorLight:
        case MaterialKind::ProjectorShadow:
        case MaterialKind::Particle:
        case MaterialKind::ParticleAdditive: return MaterialKind::TransparentTint;
        default: return kind;
    }
}

// Only texture and cube properties take a unit. With a colour, a texture and a cube listed in that
// order, the texture gets unit 1 and the cube unit 2.
int ProgramLibrary::UnitOf(MaterialKind kind, const std::string& property) {
    int unit = kFirstMaterialUnit;
    for (const CatalogProperty& p : ShaderCatalog::PropertiesOf(kind)) {
        if (p.type != PropertyType::Texture && p.type != PropertyType::Cube) continue;
        if (p.name == property) return unit;
        ++unit;
    }
    return -1;
}

GlProgram& ProgramLibrary::Get(std::unique_ptr<GlProgram>& slot, const std::string& name, const std::string& vs,
                               const std::string& fs, MaterialKind samplersOf) {
    // A filled slot ignores the other arguments, so whatever changes the sources must empty the
    // slot first.
    if (slot) return *slot;
    std::string error;
    slot = GlProgram::Build(name, vs, fs, error);
    if (!slot) {
        // Our own shaders failing to build is a bug in this build, not something to play on with.
        log_.Error("Shader did not build: " + error);
        throw std::runtime_error("shader " + name + " did not build: " + error);
    }
    slot->Use();
    slot->Set("uShadowMap", kShadowUnit);
    for (const CatalogProperty& p : ShaderCatalog::PropertiesOf(samplersOf))
        if (p.type == PropertyType::Texture || p.type == PropertyType::Cube) slot->Set(p.name, UnitOf(samplersOf, p.name));
    return *slot;
}

void ProgramLibrary::SetSurfaceVariant(const SurfaceVariant& variant) {
    if (variant == variant_) return;
    variant_ = variant;
    // Destroys the programs, so references returned earlier by Surface must not be kept across a
    // change of variant.
    for (auto& p : surfaces_) p.reset();
}

GlProgram& ProgramLibrary::Surface(MaterialKind kind) {
    // Mapped before indexing, so kinds drawn alike share one program: Particle and ProjectorShadow
    // both use TransparentTint's slot.
    kind = SurfaceKindOf(kind);
    return Get(surfaces_[static_cast<size_t>(kind)], ShaderCatalog::NameOf(kind), shader_sources::SurfaceVertex(variant_),
               shader_sources::SurfaceFragment(kind, variant_), kind);
}

GlProgram& ProgramLibrary::Shadow() {
    return Get(shadow_, "shadow", shader_sources::ShadowVertex(), shader_sources::ShadowFragment(), MaterialKind::Unlit);
}

GlProgram& ProgramLibrary::Sky(int cloudLayers) {
    if (cloudLayers != skyCloudLayers_) {
        sky_.reset();
        skyCloudLayers_ = cloudLayers;
    }
    GlProgram& p = Get(sky_, "sky", shader_sources::SkyVertex(), shader_sources::SkyFragment(cloudLayers), MaterialKind::Sky);
    // Get makes a program current only while building it, and the uniform must go to this one.
    p.Use();
    p.Set("uCloudNoise", kCloudUnit);
    return p;
}

GlProgram& ProgramLibrary::Projector() {
    return Get(projector_, "projector", shader_sources::ProjectorVertex(),
               shader_sources::ProjectorFragment(MaterialKind::ProjectorLight), MaterialKind::ProjectorLight);
}

GlProgram& ProgramLibrary::Particle() {
    return Get(particle_, "particle", shader_sources::ParticleVertex(), shader_sources::ParticleFragment(),
               MaterialKind::Particle);
}

GlProgram& ProgramLibrary::Present() {
    GlProgram& p = Get(present_, "present", shader_sources::PresentVertex(), shader_sources::PresentFragment(),
                       MaterialKind::Unlit);
    p.Use();
    p.Set("uTexture", 0);
    return p;
}

GlProgram& ProgramLibrary::Overlay() {
    GlProgram& p = Get(overlay_, "overlay", shader_sources::OverlayVertex(), shader_sources::OverlayFragment(),
                       MaterialKind::Unlit);
    p.Use();
    p.Set("uTexture", 0);
    return p;
}

}  // namespace smk
