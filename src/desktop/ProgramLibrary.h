#pragma once
// Every GL program the renderer uses, built on first use. Sampler uniforms are tied to fixed
// texture units once, when a program is built: the shadow map on kShadowUnit, a material's
// textures on the units after it in the order the catalogue lists them.
#include <array>
#include <memory>
#include <string>

#include "desktop/GlProgram.h"
#include "desktop/ShaderCatalog.h"
#include "desktop/ShaderSources.h"

namespace smk {

class Log;

class ProgramLibrary {
public:
    static constexpr int kShadowUnit = 0;
    static constexpr int kFirstMaterialUnit = 1;
    // The sky's cloud picture sits after the sky's (textureless) properties.
    static constexpr int kCloudUnit = kFirstMaterialUnit;
    // The particle program's own pictures sit after its material's texture.
    static constexpr int kParticleSpriteUnit = kFirstMaterialUnit + 1;
    static constexpr int kParticleDepthUnit = kFirstMaterialUnit + 2;

    explicit ProgramLibrary(Log& log) : log_(log) {}

    // The program for a mesh drawn with a material of `kind` (sky, projector and particle
    // materials on a mesh are drawn as their nearest surface kind).
    GlProgram& Surface(MaterialKind kind);
    // The per-pixel work of the surface programs; a change rebuilds them on their next use.
    void SetSurfaceVariant(const SurfaceVariant& variant);
    const SurfaceVariant& surfaceVariant() const { return variant_; }
    GlProgram& Shadow();
    // The sky with this many cloud layers (1 or 2); a change rebuilds it on its next use.
    GlProgram& Sky(int cloudLayers = 2);
    GlProgram& Projector();
    GlProgram& Particle();
    GlProgram& Overlay();
    GlProgram& Present();

    static MaterialKind SurfaceKindOf(MaterialKind kind);
    // The unit a material's texture property is bound to (-1 when the kind has no such texture).
    static int UnitOf(MaterialKind kind, const std::string& property);

private:
    GlProgram& Get(std::unique_ptr<GlProgram>& slot, const std::string& name, const std::string& vs,
                   const std::string& fs, MaterialKind samplersOf);

    Log& log_;
    SurfaceVariant variant_;
    std::array<std::unique_ptr<GlProgram>, ShaderCatalog::kKindCount> surfaces_;
    std::unique_ptr<GlProgram> shadow_, sky_, projector_, particle_, overlay_, present_;
    int skyCloudLayers_ = 2;
};

}  // namespace smk
