/*
 * Builds the engine's set of shader descriptions and hands it out as one shared service. Of finds
 * or creates the set, its constructor gives each shader a name and a typed property list, and Lit
 * makes materials on top of one of them. The lists act as a filter: Material drops a write whose
 * name or type is not declared here.
 */
#include "engine/render/StandardShaders.h"

#include "engine/core/Engine.h"

namespace smk {

namespace {
using P = PropertyType;
std::shared_ptr<const Shader> Make(const char* name, std::vector<ShaderProperty> props) {
    return std::make_shared<const Shader>(name, std::move(props));
}
}  // namespace

// The first call for an engine creates the set and registers it, and later calls find it there.
// The returned reference relies on the engine's services keeping the shared pointer, since the
// local one ends with this call.
StandardShaders& StandardShaders::Of(Engine& engine) {
    if (auto* s = engine.services().Get<StandardShaders>()) return *s;
    auto s = std::make_shared<StandardShaders>();
    engine.services().Set<StandardShaders>(s);
    return *s;
}

// A property must be listed with the type its setter uses. SetFloat on _Shininess reaches a
// carPaint material, but the same call on a rim material changes nothing, because rim has no such
// entry.
StandardShaders::StandardShaders()
    : carPaint(Make(shader_names::kCarPaint,
                    {{"_Color", P::Color},         {"_SpecColor", P::Color},   {"_ReflectionColor", P::Color},
                     {"_Opaque", P::Float},        {"_Shininess", P::Float},   {"_MetallicReflection", P::Float},
                     {"_MetallicReflectionConverter", P::Float},               {"_FlakeTex", P::Texture},
                     {"_FlakeTexDimension", P::Float}, {"_Cube", P::Cube},     {"_DamageTex", P::Texture},
                     {"_DamageIntensity", P::Float}, {"_DirtMap", P::Texture}, {"_DirtTex", P::Texture},
                     {"_DirtIntensity", P::Float}})),
      glass(Make(shader_names::kGlass, {{"_Color", P::Color}, {"_isMainGlass", P::Float}, {"_Cube", P::Cube}})),
      rim(Make(shader_names::kRim, {{"_RimColor", P::Color}, {"_MainTex", P::Texture}, {"_Cube", P::Cube}})),
      standard(Make(shader_names::kStandard,
                    {{"_Color", P::Color}, {"_MainTex", P::Texture}, {"_MainTex_ST", P::Vector},
                     {"_EmissionMap", P::Texture}, {"_EmissionColor", P::Color}, {"_Cube", P::Cube},
                     {"_Glossiness", P::Float}, {"_ReflectionStrength", P::Float}})),
      transparent(Make(shader_names::kTransparent,
                       {{"_Color", P::Color}, {"_MainTex", P::Texture}, {"_MainTex_ST", P::Vector}})),
      unlit(Make(shader_names::kUnlit, {{"_Color", P::Color}, {"_MainTex", P::Texture}, {"_MainTex_ST", P::Vector}})),
      sky(Make(shader_names::kSky, {{"_SkyColor", P::Color},
                                    {"_HorizonColor", P::Color},
                                    {"_GroundColor", P::Color},
                                    {"_CloudsDensity", P::Float},
                                    {"_CloudsScale", P::Float},
                                    {"_timeScale", P::Float}})),
      projectorLight(Make(shader_names::kProjectorLight,
                          {{"_Color", P::Color}, {"_ShadowTex", P::Texture}, {"_Intensity", P::Float}})),
      projectorShadow(Make(shader_names::kProjectorShadow, {{"_Color", P::Color}, {"_ShadowTex", P::Texture}})),
      particle(Make(shader_names::kParticle, {{"_Color", P::Color}, {"_MainTex", P::Texture}})),
      particleAdditive(Make(shader_names::kParticleAdditive, {{"_Color", P::Color}, {"_MainTex", P::Texture}})) {}

// Each call makes a new material, so recolouring one leaves the others alone, though they share
// the standard shader.
std::shared_ptr<Material> StandardShaders::Lit(const Color& color, const std::string& name) const {
    auto m = std::make_shared<Material>(standard, name);
    m->SetColor("_Color", color);
    return m;
}

}  // namespace smk
