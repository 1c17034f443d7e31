/*
 * Turns a view, its lighting and a material into uniform writes and texture bindings on one GL
 * program. BindView handles what a whole view shares and returns early when the program already
 * carries that view's stamp. BindMaterial walks the catalogue's properties for a material kind,
 * chooses the material's value or the fallback, and passes it to BindValue, which writes a uniform
 * or binds a texture obtained from the shared cache.
 */
#include "desktop/MaterialBinder.h"

#include <string>

#include "desktop/ProgramLibrary.h"

namespace smk {

namespace {
// Forms the name of the flag written beside each texture or cube property: `_MainTex` would be
// paired with `_MainTex_Set`.
const std::string kSet = "_Set";

// Array elements from n upwards keep what an earlier view wrote, so uLightCount tells which ones
// are current.
void BindLamps(GlProgram& p, const FrameLighting& l) {
    const int n = static_cast<int>(l.lamps.size());
    p.Set("uLightCount", n);
    for (int i = 0; i < n; ++i) {
        const Lamp& lamp = l.lamps[static_cast<size_t>(i)];
        const std::string idx = "[" + std::to_string(i) + "]";
        // The range rides in w here and the cone's cosine in w of the spot vector, which saves two
        // uniforms per lamp.
        p.Set("uLightPos" + idx, Vector4(lamp.position, lamp.range));
        p.Set("uLightColor" + idx, lamp.color);
        p.Set("uLightSpot" + idx, Vector4(lamp.direction, lamp.cosHalfAngle));
    }
}
}  // namespace

// The stamp alone decides whether anything is written. Lighting or shadow data changed under an
// unchanged stamp would not reach a program that has already seen it.
void MaterialBinder::BindView(GlProgram& p, const ViewInfo& view, const FrameLighting& l, const ShadowBinding& s) {
    if (p.viewStamp == view.stamp) return;
    p.viewStamp = view.stamp;
    p.Set("uViewProj", view.viewProj);
    p.Set("uCameraPos", view.position);
    p.Set("uSunToLight", l.sunToLight);
    p.SetRgb("uSunColor", l.hasSun ? l.sunColor : Color::black);
    p.Set("uVertexLit", l.vertexLit ? 1 : 0);
    // An inactive binding forces mode 0 whatever s.mode holds.
    p.Set("uShadowMode", s.active ? s.mode : 0);
    p.Set("uShadowStrength", s.strength);
    p.Set("uShadowMatrix", s.shadowMatrix);
    p.Set("uShadowTexel", Vector2(s.texel, s.texel));
    p.Set("uShadowDistance", s.distance);
    p.Set("uShadowNormalOffset", s.active ? s.normalOffset : 0.0f);
    p.SetRgb("uAmbientSky", l.ambientSky);
    p.SetRgb("uAmbientEquator", l.ambientEquator);
    p.SetRgb("uAmbientGround", l.ambientGround);
    p.Set("uAmbientTrilight", l.trilight ? 1 : 0);
    p.Set("uFogMode", l.fogMode);
    p.SetRgb("uFogColor", l.fogColor);
    p.Set("uFogParams", Vector3(l.fogStart, l.fogEnd, l.fogDensity));
    p.Set("uReflectionIntensity", l.reflectionIntensity);
    p.SetRgb("uEnvZenith", l.envZenith);
    p.SetRgb("uEnvHorizon", l.envHorizon);
    p.SetRgb("uEnvGround", l.envGround);
    BindLamps(p, l);
}

// x and y are the tiling, z and w the offset. A null material, a missing value or one of another
// type gives (1, 1, 0, 0), which leaves uvs unchanged.
Vector4 MaterialBinder::TilingOf(const Material* material) {
    if (material && material->HasProperty("_MainTex_ST")) {
        auto it = material->values().find("_MainTex_ST");
        if (it != material->values().end())
            if (const auto* v = std::get_if<Vector4>(&it->second)) return *v;
    }
    return {1.0f, 1.0f, 0.0f, 0.0f};
}

// A scalar, vector or colour of the wrong type writes nothing, while a texture property still gets
// a binding and a flag.
void MaterialBinder::BindValue(GlProgram& p, MaterialKind kind, const CatalogProperty& prop, const Material::Value& v,
                               const FrameLighting& lighting) {
    switch (prop.type) {
        case PropertyType::Color:
            if (const auto* c = std::get_if<Color>(&v)) p.Set(prop.name, *c);
            break;
        case PropertyType::Vector:
            if (const auto* x = std::get_if<Vector4>(&v)) p.Set(prop.name, *x);
            break;
        case PropertyType::Float:
            if (const auto* f = std::get_if<float>(&v)) p.Set(prop.name, *f);
            break;
        case PropertyType::Texture: {
            // The unit first: an upload binds on the active unit, which must not be the shadow map's.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ProgramLibrary::UnitOf(kind, prop.name)));
            const auto* t = std::get_if<std::shared_ptr<Texture>>(&v);
            const GLuint id = t ? textures_.Get(*t) : 0;
            // White stands in so that the unit never keeps the previous draw's texture; the flag
            // of 0 tells this case from a real picture.
            glBindTexture(GL_TEXTURE_2D, id ? id : textures_.white());
            p.Set(prop.name + kSet, id ? 1 : 0);
            break;
        }
        case PropertyType::Cube: {
            // A material without its own cube map reflects the scene's.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ProgramLibrary::UnitOf(kind, prop.name)));
            const auto* c = std::get_if<std::shared_ptr<CubeTexture>>(&v);
            GLuint id = c && *c ? textures_.GetCube(*c) : 0;
            // The flag is 1 for the scene's cube as well as the material's own, and 0 only when
            // both fail and the white cube is bound.
            if (!id && lighting.reflection) id = textures_.GetCube(lighting.reflection);
            glBindTexture(GL_TEXTURE_CUBE_MAP, id ? id : textures_.whiteCube());
            p.Set(prop.name + kSet, id ? 1 : 0);
            break;
        }
    }
}

// The loop runs over the catalogue, not the material, so a property this material never set is
// reset to its fallback instead of keeping the last material's value. A null material gets all
// fallbacks.
void MaterialBinder::BindMaterial(GlProgram& p, MaterialKind kind, const Material* material,
                                  const FrameLighting& lighting) {
    for (const CatalogProperty& prop : ShaderCatalog::PropertiesOf(kind)) {
        const Material::Value* value = &prop.fallback;
        if (material) {
            auto it = material->values().find(prop.name);
            // A value of another type than the catalogue's (a shader declared differently) is ignored.
            if (it != material->values().end() && it->second.index() == prop.fallback.index()) value = &it->second;
        }
        BindValue(p, kind, prop, *value, lighting);
    }
}

}  // namespace smk
