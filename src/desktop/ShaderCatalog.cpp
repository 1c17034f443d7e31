/*
 * Holds, for each material kind, its shader name and its properties with types and default values,
 * and derives the rest from them. One table feeds both MakeShader, which builds the engine-side
 * shader, and UniformDeclarations, which writes the matching GLSL, so the two can't disagree on a
 * name or type. KindOf goes the other way and finds the kind of a given shader. The name list and
 * the property table are both indexed by the kind's number, so their order has to follow
 * MaterialKind.
 */
#include "desktop/ShaderCatalog.h"

#include <array>

namespace smk {

namespace {
using P = PropertyType;
// An empty pointer that still has the texture type, as kNoCube has the cube map type, so a default
// matches its property's type even with no image.
const Material::Value kNoTexture = std::shared_ptr<Texture>();
const Material::Value kNoCube = std::shared_ptr<CubeTexture>();
// A scale of 1 by 1 and an offset of 0 leave texture coordinates unchanged.
const Material::Value kUnitTiling = Vector4(1.0f, 1.0f, 0.0f, 0.0f);

// The look of paint nobody has styled yet: a glossy red.
constexpr Color kDefaultPaint{0.75f, 0.08f, 0.06f, 1.0f};
constexpr Color kDefaultGlass{0.08f, 0.1f, 0.12f, 0.55f};
constexpr Color kDefaultRim{0.78f, 0.78f, 0.8f, 1.0f};
constexpr Color kDefaultSkyTop{0.16f, 0.38f, 0.78f, 1.0f};
constexpr Color kDefaultHorizon{0.72f, 0.82f, 0.93f, 1.0f};
constexpr Color kDefaultGround{0.36f, 0.35f, 0.33f, 1.0f};
constexpr Color kDefaultNeon{0.0f, 0.6f, 1.0f, 1.0f};
constexpr Color kDefaultBlob{0.0f, 0.0f, 0.0f, 0.65f};

std::vector<CatalogProperty> Standard() {
    return {{"_Color", P::Color, Color::white},        {"_MainTex", P::Texture, kNoTexture},
            {"_MainTex_ST", P::Vector, kUnitTiling},   {"_EmissionMap", P::Texture, kNoTexture},
            {"_EmissionColor", P::Color, Color::white}, {"_Cube", P::Cube, kNoCube},
            {"_Glossiness", P::Float, 0.25f},          {"_ReflectionStrength", P::Float, 0.0f}};
}

std::vector<CatalogProperty> CarPaint() {
    return {{"_Color", P::Color, kDefaultPaint},
            {"_SpecColor", P::Color, Color::white},
            {"_ReflectionColor", P::Color, Color::white},
            {"_Opaque", P::Float, 0.6f},
            {"_Shininess", P::Float, 0.05f},
            {"_MetallicReflection", P::Float, 0.3f},
            {"_MetallicReflectionConverter", P::Float, 1.0f},
            {"_FlakeTex", P::Texture, kNoTexture},
            {"_FlakeTexDimension", P::Float, 10.0f},
            {"_Cube", P::Cube, kNoCube},
            {"_DamageTex", P::Texture, kNoTexture},
            {"_DamageIntensity", P::Float, 0.0f},
            {"_DirtMap", P::Texture, kNoTexture},
            {"_DirtTex", P::Texture, kNoTexture},
            {"_DirtIntensity", P::Float, 0.0f}};
}

std::vector<CatalogProperty> Glass() {
    return {{"_Color", P::Color, kDefaultGlass}, {"_isMainGlass", P::Float, 0.0f}, {"_Cube", P::Cube, kNoCube}};
}

std::vector<CatalogProperty> Rim() {
    return {{"_RimColor", P::Color, kDefaultRim}, {"_MainTex", P::Texture, kNoTexture}, {"_Cube", P::Cube, kNoCube}};
}

// Shared by TransparentTint and Unlit, which take the same properties and differ in IsTransparent.
std::vector<CatalogProperty> Tinted() {
    return {{"_Color", P::Color, Color::white}, {"_MainTex", P::Texture, kNoTexture}, {"_MainTex_ST", P::Vector, kUnitTiling}};
}

std::vector<CatalogProperty> Sky() {
    return {{"_SkyColor", P::Color, kDefaultSkyTop},   {"_HorizonColor", P::Color, kDefaultHorizon},
            {"_GroundColor", P::Color, kDefaultGround}, {"_CloudsDensity", P::Float, 0.35f},
            {"_CloudsScale", P::Float, 2.0f},          {"_timeScale", P::Float, 0.0025f}};
}

// The light and the shadow projector differ only in the default colour passed in.
std::vector<CatalogProperty> Projector(const Color& color) {
    return {{"_Color", P::Color, color}, {"_ShadowTex", P::Texture, kNoTexture}, {"_Intensity", P::Float, 1.0f}};
}

std::vector<CatalogProperty> Particle() {
    return {{"_Color", P::Color, Color::white}, {"_MainTex", P::Texture, kNoTexture}};
}

// Built on the first call and kept until the program ends, so references handed out by
// PropertiesOf stay valid. A new kind needs its row at the same position as its name in NameOf: a
// missing last row would still compile and give an empty property list.
const std::array<std::vector<CatalogProperty>, ShaderCatalog::kKindCount>& Table() {
    static const std::array<std::vector<CatalogProperty>, ShaderCatalog::kKindCount> table = {
        Standard(), CarPaint(), Glass(), Rim(), Tinted(), Tinted(), Sky(),
        Projector(kDefaultNeon), Projector(kDefaultBlob), Particle(), Particle()};
    return table;
}

const char* GlslType(PropertyType t) {
    switch (t) {
        case P::Color:
        case P::Vector: return "vec4";
        case P::Float: return "float";
        case P::Texture: return "sampler2D";
        case P::Cube: return "samplerCube";
    }
    return "float";
}
}  // namespace

const char* ShaderCatalog::NameOf(MaterialKind kind) {
    using namespace shader_names;
    // An entry missing at the end would be a null pointer, not a compile error.
    static constexpr const char* kNames[kKindCount] = {kStandard, kCarPaint, kGlass, kRim, kTransparentTint, kUnlit,
                                                       kSky, kProjectorLight, kProjectorShadow, kParticle,
                                                       kParticleAdditive};
    return kNames[static_cast<int>(kind)];
}

// The name decides first. A shader with an unknown name is recognised by a property that just one
// kind's list contains, so one with "_RimColor" counts as Rim. If it has several of these, the
// earlier check wins: "_FlakeTex" together with "_RimColor" gives CarPaint. Unlit, tinted,
// projector and particle shaders have no such check and fall back to Standard unless their name
// matches.
MaterialKind ShaderCatalog::KindOf(const Shader& shader) {
    for (int k = 0; k < kKindCount; ++k)
        if (shader.name() == NameOf(static_cast<MaterialKind>(k))) return static_cast<MaterialKind>(k);
    if (shader.Find("_FlakeTex")) return MaterialKind::CarPaint;
    if (shader.Find("_isMainGlass")) return MaterialKind::Glass;
    if (shader.Find("_RimColor")) return MaterialKind::Rim;
    if (shader.Find("_CloudsDensity")) return MaterialKind::Sky;
    return MaterialKind::Standard;
}

const std::vector<CatalogProperty>& ShaderCatalog::PropertiesOf(MaterialKind kind) {
    return Table()[static_cast<size_t>(kind)];
}

// Only names and types go into the shader; the default values stay in the catalog and are read
// through PropertiesOf.
std::shared_ptr<Shader> ShaderCatalog::MakeShader(MaterialKind kind) {
    std::vector<ShaderProperty> props;
    for (const CatalogProperty& p : PropertiesOf(kind)) props.push_back({p.name, p.type});
    return std::make_shared<Shader>(NameOf(kind), std::move(props));
}

// CarPaint is not listed despite its "_Opaque" property, so it counts as an opaque kind.
bool ShaderCatalog::IsTransparent(MaterialKind kind) {
    return kind == MaterialKind::Glass || kind == MaterialKind::TransparentTint || kind == MaterialKind::Particle ||
           kind == MaterialKind::ParticleAdditive || kind == MaterialKind::ProjectorLight ||
           kind == MaterialKind::ProjectorShadow;
}

// Glass is the one kind that is both lit and transparent; Unlit and Sky are neither.
bool ShaderCatalog::IsLit(MaterialKind kind) {
    return kind == MaterialKind::Standard || kind == MaterialKind::CarPaint || kind == MaterialKind::Glass ||
           kind == MaterialKind::Rim;
}

// Each texture or cube map also gets an int flag, since a GLSL sampler can't tell whether an image
// was assigned. Rim yields five lines: vec4 _RimColor, sampler2D _MainTex, int _MainTex_Set,
// samplerCube _Cube and int _Cube_Set.
std::string ShaderCatalog::UniformDeclarations(MaterialKind kind) {
    std::string out;
    for (const CatalogProperty& p : PropertiesOf(kind)) {
        out += std::string("uniform ") + GlslType(p.type) + " " + p.name + ";\n";
        if (p.type == P::Texture || p.type == P::Cube) out += "uniform int " + p.name + "_Set;\n";
    }
    return out;
}

}  // namespace smk
