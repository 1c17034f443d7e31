// The surface programs: one vertex stage for everything drawn from meshes, and a fragment stage
// per material kind on a shared block of lighting, shadow, reflection and fog functions.
#include "desktop/ShaderSources.h"

#include <string>

namespace smk::shader_sources {

namespace {
// GLSL wants the version before everything but blanks and comments, so this is joined on ahead of
// the defines.
const char* kVersion = "#version 330 core\n";

const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTiling;
uniform vec3 uSunToLight;
uniform vec3 uSunColor;
uniform float uShadowNormalOffset;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uAmbientTrilight;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec2 vRawUv;
out vec3 vLocalPos;
out vec4 vColor;
out vec4 vShadowPos;
out vec3 vVertexDiffuse;
out vec3 vVertexAmbient;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vRawUv = aUv;
    vLocalPos = aPosition;
    vUv = aUv * uUvTiling.xy + uUvTiling.zw;
    vColor = aColor;
    float ndl = dot(vNormal, uSunToLight);
    // Looked up a little off the surface, along its normal and more so where the sun grazes it,
    // so a lit face never finds itself in the shadow map (no stripes of self-shadow).
    vec3 offset = vNormal * uShadowNormalOffset * (1.0 - clamp(abs(ndl), 0.0, 1.0) * 0.5);
    vShadowPos = uShadowMatrix * vec4(world.xyz + offset, 1.0);
    vVertexDiffuse = uSunColor * max(ndl, 0.0);
    vec3 n = vNormal;
    vVertexAmbient = uAmbientTrilight == 0 ? uAmbientSky
        : (n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y));
    gl_Position = uViewProj * world;
}
)";

// The inputs must match the vertex stage's outputs by name and type. The lamp arrays hold four
// entries, the same as SurfaceVariant::kMaxLamps, so raising one means raising the other. A lamp's
// range is in uLightPos.w and its cone's cosine in uLightSpot.w, where -1.5 or less means no cone.
// uFogParams holds the linear fog's start and end in x and y, and the exponential density in z.
const char* kSurfaceHeader = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec3 vLocalPos;
in vec4 vColor;
in vec4 vShadowPos;
in vec3 vVertexDiffuse;
in vec3 vVertexAmbient;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uSunToLight;
uniform vec3 uSunColor;
uniform int uVertexLit;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowDistance;
uniform int uReceiveShadows;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uAmbientTrilight;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uLightCount;
uniform vec4 uLightPos[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightSpot[4];
uniform float uReflectionIntensity;
uniform vec3 uEnvZenith;
uniform vec3 uEnvHorizon;
uniform vec3 uEnvGround;
)";

const char* kSurfaceFunctions = R"(
float ShadowAt(vec3 p, vec2 offset) { return texture(uShadowMap, vec3(p.xy + offset * uShadowTexel, p.z)); }
float SunShadow(float ndl) {
    if (uShadowMode == 0 || uReceiveShadows == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0004 + 0.0015 * (1.0 - ndl);
    float lit = 0.0;
#if SHADOW_TAPS > 1
    if (uShadowMode == 1) {
        lit = ShadowAt(p, vec2(0.0));
    } else {
        // Nine filtered taps (each itself a 2x2 comparison): a soft edge without blocks.
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) lit += ShadowAt(p, vec2(x, y) * 1.25);
        lit /= 9.0;
    }
#else
    lit = ShadowAt(p, vec2(0.0));
#endif
    float fade = clamp((length(uCameraPos - vWorldPos) - 0.8 * uShadowDistance) / (0.2 * uShadowDistance), 0.0, 1.0);
    return mix(1.0, mix(1.0, lit, uShadowStrength), 1.0 - fade);
}
vec3 Ambient(vec3 n) {
#if VERTEX_LIGHTING
    return vVertexAmbient;
#endif
    if (uAmbientTrilight == 0) return uAmbientSky;
    return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
}
vec3 Gradient(vec3 d) {
    return d.y >= 0.0 ? mix(uEnvHorizon, uEnvZenith, sqrt(d.y)) : mix(uEnvHorizon, uEnvGround, sqrt(-d.y));
}
float SunShadowFor(vec3 n) {
#if VERTEX_LIGHTING
    // Faces turned from the sun are dark already: no shadow lookup for them.
    if (dot(vVertexDiffuse, vVertexDiffuse) <= 0.0) return 1.0;
#endif
    return SunShadow(max(dot(n, uSunToLight), 0.0));
}
// A highlight of the sun alone (a clear coat's sharp glint, flakes).
vec3 SunSpecular(vec3 n, vec3 v, float exponent, float shadow) {
#if VERTEX_LIGHTING
    return vec3(0.0);
#endif
    if (uVertexLit == 1) return vec3(0.0);
    float ndl = dot(n, uSunToLight);
    return uSunColor * pow(max(dot(n, normalize(uSunToLight + v)), 0.0), exponent) * shadow * step(0.0001, ndl);
}
// Sun and lamps on a surface with normal n seen along v; `exponent` is the highlight's sharpness.
void Lights(vec3 n, vec3 v, float exponent, float shadow, out vec3 diffuse, out vec3 specular) {
#if VERTEX_LIGHTING
    diffuse = vVertexDiffuse * shadow;
    specular = vec3(0.0);
#else
    float ndl = max(dot(n, uSunToLight), 0.0);
    if (uVertexLit == 1) {
        diffuse = vVertexDiffuse * shadow;
        specular = vec3(0.0);
    } else {
        diffuse = uSunColor * ndl * shadow;
        specular = SunSpecular(n, v, exponent, shadow);
    }
#endif
    for (int i = 0; i < LAMPS && i < uLightCount; ++i) {
        vec3 d = uLightPos[i].xyz - vWorldPos;
        float dist = length(d);
        vec3 l = d / max(dist, 0.0001);
        float att = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
        att *= att;
        if (uLightSpot[i].w > -1.5) att *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), dot(-l, uLightSpot[i].xyz));
        diffuse += uLightColor[i].rgb * max(dot(n, l), 0.0) * att;
        specular += uLightColor[i].rgb * pow(max(dot(n, normalize(l + v)), 0.0), exponent) * att;
    }
}
vec3 Fog(vec3 c, float alpha) {
    if (uFogMode == 0) return c;
    float dist = length(uCameraPos - vWorldPos);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * dist);
    else f = exp(-(uFogParams.z * dist) * (uFogParams.z * dist));
    return mix(uFogColor * alpha, c, f);
}
// Bright light rolls off softly toward white instead of clipping flat; everything up to the
// shoulder stays as it was lit.
vec3 ToneMap(vec3 c) {
    const float k = 0.72;
    vec3 over = max(c - k, 0.0);
    return min(c, vec3(k)) + over / (1.0 + over / (1.0 - k));
}
float Fresnel(vec3 n, vec3 v) { return 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0); }
vec3 SurfaceNormal() { vec3 n = normalize(vNormal); return gl_FrontFacing ? n : -n; }
)";

// Without a cube map the reflection comes from the three environment colours. It reads _Cube and
// _Cube_Set, so it compiles only after the declarations of a kind that has them.
const char* kEnvironment = R"(
vec3 Environment(vec3 d) {
    return (_Cube_Set == 1 ? texture(_Cube, d).rgb : Gradient(d)) * uReflectionIntensity;
}
)";

// Glossiness sets both the highlight's sharpness and its strength: 0 gives exponent 2 but no
// highlight, 0.5 gives 64, and 1 gives 2048. Emission needs a map, with the emission colour as its
// multiplier. Reflection keeps at least half its strength face on and rises to full at grazing
// angles. The surface is opaque, so the albedo's alpha is dropped.
const char* kStandardBody = R"(
void main() {
    vec4 albedo = _Color * vColor;
    if (_MainTex_Set == 1) albedo *= texture(_MainTex, vUv);
    vec3 n = SurfaceNormal();
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 diffuse, specular;
    Lights(n, v, exp2(1.0 + 10.0 * _Glossiness), SunShadowFor(n), diffuse, specular);
    vec3 c = albedo.rgb * (Ambient(n) + diffuse) + specular * _Glossiness;
    if (_ReflectionStrength > 0.0) c += Environment(reflect(-v, n)) * _ReflectionStrength * mix(0.5, 1.0, Fresnel(n, v));
    if (_EmissionMap_Set == 1) c += texture(_EmissionMap, vUv).rgb * _EmissionColor.rgb;
    fragColor = vec4(Fog(ToneMap(c), 1.0), 1.0);
}
)";

// Paint: a diffuse base under a clear coat. A painted panel carries no texture layout of its own,
// so its flakes, scratches and mud are laid on by the body's shape: its mesh-space position seen
// along the axis the face looks down most, and the mud by height, heaviest at the sills.
// `_Opaque` is how much of the coat shows (0: matte); `_MetallicReflection` over its converter
// moves the paint's colour out of its diffuse into a coloured reflection and a broad sheen; the
// flakes tip the light each their own way and glint in the sun and in what the car reflects.
const char* kCarPaintBody = R"(
void main() {
    vec3 faces = abs(normalize(cross(dFdx(vLocalPos), dFdy(vLocalPos))));
    bool side = faces.x >= faces.y && faces.x >= faces.z;
    vec2 along = side ? vLocalPos.zy : (faces.y >= faces.z ? vLocalPos.xz : vLocalPos.xy);
    vec3 base = _Color.rgb * vColor.rgb;
    if (_DamageTex_Set == 1) {
        vec4 scratch = texture(_DamageTex, along * 0.45);
        base = mix(base, scratch.rgb, scratch.a * clamp(_DamageIntensity, 0.0, 1.0));
    }
    float dirt = 0.0;
    if (_DirtMap_Set == 1) {
        vec2 where = vec2((faces.x >= faces.z ? vLocalPos.z : vLocalPos.x) * 0.3,
                          clamp((vLocalPos.y - 0.1) / 1.2, 0.0, 1.0));
        dirt = texture(_DirtMap, where).r * clamp(_DirtIntensity, 0.0, 1.0);
        vec3 mud = _DirtTex_Set == 1 ? texture(_DirtTex, along * 0.5).rgb : vec3(0.32, 0.27, 0.2);
        base = mix(base, mud, dirt);
    }
    vec3 n = SurfaceNormal();
    vec3 v = normalize(uCameraPos - vWorldPos);
    float exponent = max(_Shininess, 0.01) * 128.0;
    float shadow = SunShadowFor(n);
    vec3 diffuse, specular;
    Lights(n, v, exponent, shadow, diffuse, specular);
    float metal = clamp(_MetallicReflection / max(_MetallicReflectionConverter, 0.001), 0.0, 1.0) * (1.0 - dirt);
    float coat = clamp(_Opaque, 0.0, 1.0) * (1.0 - dirt);
    vec3 env = Environment(reflect(-v, n)) * _ReflectionColor.rgb;
    float facing = max(dot(n, v), 0.0);
    vec3 c = base * (Ambient(n) + diffuse) * (1.0 - 0.6 * metal);
    c += _SpecColor.rgb * specular * mix(0.15, 0.7, metal) * (1.0 - dirt);
    // Metallic paint is bright face on and falls dark toward its edges, and its reflection is coloured.
    c += base * metal * (Ambient(n) + diffuse) * facing * facing * 0.9;
    c += env * base * metal * 1.8;
    c += base * specular * metal * 0.5;
    if (_FlakeTex_Set == 1) {
        vec3 flake = texture(_FlakeTex, along * _FlakeTexDimension).rgb;
        float glint = smoothstep(0.85, 1.0, flake.b) * (0.4 + metal) * (1.0 - dirt);
        // Only the few flakes that catch the light cost their own light.
        if (glint > 0.0) {
            vec3 tipped = normalize(n + (flake - 0.5) * 0.9);
            c += SunSpecular(tipped, v, 24.0, shadow) * glint * mix(vec3(1.0), base, 0.3) * 1.5;
            c += Environment(reflect(-v, tipped)) * glint * 0.5;
        }
    }
    // The coat: an uncoloured mirror, clearer at grazing angles, and the sun's sharp glint.
    c += env * coat * mix(0.22, 1.0, Fresnel(n, v));
    c += SunSpecular(n, v, 700.0, shadow) * 1.6 * coat;
    fragColor = vec4(Fog(ToneMap(c), 1.0), 1.0);
}
)";

// Glass is drawn with premultiplied alpha: its tint is see-through, its reflection and highlights
// are added on top whatever the tint's alpha.
const char* kGlassBody = R"(
void main() {
    vec3 n = SurfaceNormal();
    vec3 v = normalize(uCameraPos - vWorldPos);
    float f = Fresnel(n, v);
    vec3 diffuse, specular;
    Lights(n, v, 400.0, SunShadowFor(n), diffuse, specular);
    float a = clamp(_Color.a + f * 0.4, 0.0, 1.0);
    vec3 c = _Color.rgb * (Ambient(n) + diffuse) * a + specular * 1.5;
    c += Environment(reflect(-v, n)) * mix(0.25, 1.0, f);
    fragColor = vec4(Fog(ToneMap(c), a), a);
}
)";

// The texture is read at the mesh's own coordinates, so material tiling does not move it.
// Highlights and reflections are multiplied by the rim colour, as metal tints what it mirrors.
const char* kRimBody = R"(
void main() {
    vec3 base = _RimColor.rgb * vColor.rgb;
    if (_MainTex_Set == 1) base *= texture(_MainTex, vRawUv).rgb;
    vec3 n = SurfaceNormal();
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 diffuse, specular;
    Lights(n, v, 160.0, SunShadowFor(n), diffuse, specular);
    vec3 c = base * (Ambient(n) + diffuse) * 0.45 + specular * base * 1.5;
    c += Environment(reflect(-v, n)) * base * 0.55;
    fragColor = vec4(Fog(ToneMap(c), 1.0), 1.0);
}
)";

// Colour is multiplied by alpha before fog, and fog by the same alpha, for premultiplied blending.
// At alpha 0.25 in full fog the output is a quarter of the fog colour; at alpha 0 it adds nothing.
const char* kTintedBody = R"(
void main() {
    vec4 c = _Color * vColor;
    if (_MainTex_Set == 1) c *= texture(_MainTex, vUv);
    fragColor = vec4(Fog(c.rgb * c.a, c.a), c.a);
}
)";

// No lighting or tone mapping, so colours stay as authored apart from fog. Alpha is ignored and
// written as 1.
const char* kUnlitBody = R"(
void main() {
    vec4 c = _Color * vColor;
    if (_MainTex_Set == 1) c *= texture(_MainTex, vUv);
    fragColor = vec4(Fog(c.rgb, 1.0), 1.0);
}
)";

// Any kind without a case gets the standard body, which compiles only if that kind's declarations
// include the properties the body names. A new surface kind therefore needs its case here as well
// as its catalogue entry.
const char* BodyOf(MaterialKind kind) {
    switch (kind) {
        case MaterialKind::CarPaint: return kCarPaintBody;
        case MaterialKind::Glass: return kGlassBody;
        case MaterialKind::Rim: return kRimBody;
        case MaterialKind::TransparentTint: return kTintedBody;
        case MaterialKind::Unlit: return kUnlitBody;
        default: return kStandardBody;
    }
}
}  // namespace
}  // namespace smk::shader_sources

namespace smk {

// The flag is written as 1 or 0 because the sources test it with #if, and each directive must end
// its own line. The defaults give LAMPS 4, SHADOW_TAPS 9 and VERTEX_LIGHTING 0. The shader only
// asks whether SHADOW_TAPS is above 1, so 2 would also take nine taps.
std::string SurfaceVariant::Defines() const {
    return "#define LAMPS " + std::to_string(lamps) + "\n#define SHADOW_TAPS " + std::to_string(shadowTaps) +
           "\n#define VERTEX_LIGHTING " + (vertexLighting ? "1" : "0") + "\n";
}

}  // namespace smk

namespace smk::shader_sources {

// The vertex text tests none of the defines, so variants differ here only in their #define lines.
std::string SurfaceVertex(const SurfaceVariant& variant) { return kVersion + variant.Defines() + kSurfaceVertex; }

// The order matters, since GLSL needs names declared before use: version, defines, inputs,
// property uniforms, shared functions, then the body that calls them.
std::string SurfaceFragment(MaterialKind kind, const SurfaceVariant& variant) {
    std::string s = kVersion + variant.Defines() + kSurfaceHeader;
    s += ShaderCatalog::UniformDeclarations(kind);
    s += kSurfaceFunctions;
    // The tinted and unlit bodies do not call Environment, so they can do without a cube property.
    if (ShaderCatalog::IsLit(kind)) s += kEnvironment;
    s += BodyOf(kind);
    return s;
}

// The version directive follows the opening bracket directly, keeping it on the first line.
// Position stays at location 0 as in the surface programs, so the same vertex arrays serve both.
std::string ShadowVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";
}

// Depth is written without any fragment output, so the body is empty.
std::string ShadowFragment() {
    return R"(#version 330 core
void main() {}
)";
}

}  // namespace smk::shader_sources
