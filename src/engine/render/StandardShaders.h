#pragma once
// The game's shaders as the game sees them: a name and the properties it reads. Content builds
// materials from these; the desktop renderer maps each name to its GL program (docs/desktop.md). One instance of
// each per engine, so materials of one kind share their shader.
#include <memory>

#include "engine/resources/Material.h"

namespace smk {

class Engine;

namespace shader_names {
inline constexpr const char* kCarPaint = "Smokeline/CarPaint";
inline constexpr const char* kGlass = "Smokeline/Glass";
inline constexpr const char* kRim = "Smokeline/Rim";
inline constexpr const char* kStandard = "Smokeline/Standard";
inline constexpr const char* kTransparent = "Smokeline/TransparentTint";
inline constexpr const char* kUnlit = "Smokeline/Unlit";
inline constexpr const char* kSky = "Smokeline/Sky";
inline constexpr const char* kProjectorLight = "Smokeline/ProjectorLight";
inline constexpr const char* kProjectorShadow = "Smokeline/ProjectorShadow";
inline constexpr const char* kParticle = "Smokeline/Particle";
inline constexpr const char* kParticleAdditive = "Smokeline/ParticleAdditive";
}  // namespace shader_names

class StandardShaders {
public:
    static StandardShaders& Of(Engine& engine);
    StandardShaders();

    // _Color, _SpecColor, _ReflectionColor, _Opaque, _Shininess, _MetallicReflection,
    // _MetallicReflectionConverter, _FlakeTex, _FlakeTexDimension, _Cube, _DamageTex,
    // _DamageIntensity, _DirtMap, _DirtTex, _DirtIntensity.
    std::shared_ptr<const Shader> carPaint;
    std::shared_ptr<const Shader> glass;        // _Color (alpha), _isMainGlass, _Cube
    std::shared_ptr<const Shader> rim;          // _RimColor, _MainTex, _Cube
    // _Color, _MainTex, _MainTex_ST, _EmissionMap, _EmissionColor, _Cube, _Glossiness, _ReflectionStrength
    std::shared_ptr<const Shader> standard;
    std::shared_ptr<const Shader> transparent;  // _Color, _MainTex, _MainTex_ST
    std::shared_ptr<const Shader> unlit;        // _Color, _MainTex, _MainTex_ST
    // _SkyColor, _HorizonColor, _GroundColor, _CloudsDensity, _CloudsScale, _timeScale
    std::shared_ptr<const Shader> sky;
    std::shared_ptr<const Shader> projectorLight;   // _Color, _ShadowTex, _Intensity
    std::shared_ptr<const Shader> projectorShadow;  // _Color, _ShadowTex
    std::shared_ptr<const Shader> particle;          // _Color, _MainTex
    std::shared_ptr<const Shader> particleAdditive;  // _Color, _MainTex

    // A material of the standard lit shader in one colour.
    std::shared_ptr<Material> Lit(const Color& color, const std::string& name = "Lit") const;
};

}  // namespace smk
