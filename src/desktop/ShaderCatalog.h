#pragma once
// The game's shaders as the desktop renderer knows them: each material kind has a shader name,
// the named properties it reads with their defaults, and a GL program built from them. A material
// is drawn by the kind its shader's name gives; a shader with an unknown name is recognised by the
// properties it declares (car paint has `_FlakeTex`, main glass `_isMainGlass`, rims `_RimColor`,
// skies `_CloudsDensity`), and anything else is drawn as standard lit.
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Material.h"

namespace smk {

enum class MaterialKind {
    Standard,         // lit, with albedo, emission and cube reflection
    CarPaint,         // lit paint with clear coat, metallic reflection, flakes, damage and dirt
    Glass,            // tinted see-through glass with reflection
    Rim,              // polished metal wheels in the rim colour
    TransparentTint,  // unlit, tinted and see-through (foliage cards, light shafts)
    Unlit,            // flat colour or texture, opaque
    Sky,              // gradient sky with the sun and drifting procedural clouds
    ProjectorLight,   // added onto the ground (the neon glow under a car)
    ProjectorShadow,  // darkens the ground (a car's blob shadow)
    Particle,         // see-through billboards (smoke, dust)
    ParticleAdditive, // glowing billboards (sparks, flames)
};

namespace shader_names {
inline constexpr const char* kStandard = "Smokeline/Standard";
inline constexpr const char* kCarPaint = "Smokeline/CarPaint";
inline constexpr const char* kGlass = "Smokeline/Glass";
inline constexpr const char* kRim = "Smokeline/Rim";
inline constexpr const char* kTransparentTint = "Smokeline/TransparentTint";
inline constexpr const char* kUnlit = "Smokeline/Unlit";
inline constexpr const char* kSky = "Smokeline/Sky";
inline constexpr const char* kProjectorLight = "Smokeline/ProjectorLight";
inline constexpr const char* kProjectorShadow = "Smokeline/ProjectorShadow";
inline constexpr const char* kParticle = "Smokeline/Particle";
inline constexpr const char* kParticleAdditive = "Smokeline/ParticleAdditive";
}  // namespace shader_names

struct CatalogProperty {
    std::string name;
    PropertyType type;
    Material::Value fallback;  // what the shader reads when the material has not written it
};

class ShaderCatalog {
public:
    static constexpr int kKindCount = static_cast<int>(MaterialKind::ParticleAdditive) + 1;

    static const char* NameOf(MaterialKind kind);
    static MaterialKind KindOf(const Shader& shader);
    static const std::vector<CatalogProperty>& PropertiesOf(MaterialKind kind);
    // A shader the engine's materials can be made with, declaring exactly the kind's properties.
    static std::shared_ptr<Shader> MakeShader(MaterialKind kind);

    static bool IsTransparent(MaterialKind kind);
    // Lit surfaces take part in shadows, fog and lights; the others only in fog.
    static bool IsLit(MaterialKind kind);
    // The GLSL declarations of the kind's properties: a uniform per property, plus an int
    // `<name>_Set` per texture telling whether one was given.
    static std::string UniformDeclarations(MaterialKind kind);
};

}  // namespace smk
