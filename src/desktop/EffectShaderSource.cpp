// The sky, projector, particle and overlay programs.
#include "desktop/ShaderSources.h"

#include <string>

namespace smk::shader_sources {

namespace {
const char* kFogFunction = R"(
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPos;
float FogVisibility(vec3 worldPos) {
    if (uFogMode == 0) return 1.0;
    float dist = length(uCameraPos - worldPos);
    if (uFogMode == 1) return clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.z * dist);
    return exp(-(uFogParams.z * dist) * (uFogParams.z * dist));
}
)";

// Gradient from the ground colour through the horizon to the sky's top, the sun's disc and glow,
// and two layers of a tiling noise picture drifting as clouds; near the horizon it melts into
// the fog so the far ground meets the sky without a seam.
const char* kSkyBody = R"(
in vec4 vRay;
out vec4 fragColor;
uniform vec3 uSunToLight;
uniform vec3 uSunColor;
uniform float uTime;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform sampler2D uCloudNoise;
// Whole powers by squaring: the same values as pow() for a fraction of a CPU rasterizer's work.
float Pow2(float x) { return x * x; }
float Pow4(float x) { return Pow2(Pow2(x)); }
float Pow8(float x) { return Pow2(Pow4(x)); }
void main() {
    vec3 d = normalize(vRay.xyz / vRay.w);
    float y = d.y;
    vec3 sky = y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(clamp(y, 0.0, 1.0), 0.55))
                        : mix(_HorizonColor.rgb, _GroundColor.rgb, clamp(-y * 6.0, 0.0, 1.0));
    float sd = max(dot(d, uSunToLight), 0.0);
    float sd2 = Pow2(sd), sd8 = Pow4(sd2), sd16 = Pow2(sd8), sd64 = Pow4(sd16);
    vec3 glow = uSunColor * (sd8 * 0.12 + sd64 * sd16 * sd8 * sd2 * 0.35);
    vec3 disc = uSunColor * smoothstep(0.9994, 0.9997, sd) * 4.0;
    sky += glow;
    if (y > 0.0) {
        vec2 uv = d.xz / (y + 0.12) * (0.32 / max(_CloudsScale, 0.1));
        vec2 drift = vec2(1.0, 0.35) * uTime * _timeScale;
        float n = texture(uCloudNoise, uv + drift).r * 0.65;
#if CLOUD_LAYERS > 1
        n += texture(uCloudNoise, uv * 2.6 - drift * 1.6).r * 0.35;
#else
        n += 0.35 * 0.62;
#endif
        float edge = 1.0 - clamp(_CloudsDensity, 0.0, 1.0) * 1.2;
        float cover = smoothstep(edge, edge + 0.28, n) * smoothstep(0.0, 0.18, y);
        float shade = smoothstep(edge, edge + 0.6, n);
        vec3 lit = mix(vec3(1.0), uSunColor, 0.25) * (0.95 + sd2 * Pow4(sd) * 0.3);
        vec3 cloud = mix(lit, mix(_HorizonColor.rgb, vec3(0.55, 0.58, 0.64), 0.5), shade * 0.55);
        sky = mix(sky + disc, cloud, cover * 0.92);
    }
    if (uFogMode != 0) sky = mix(sky, uFogColor, Pow8(1.0 - abs(y)) * Pow2(1.0 - abs(y)) * 0.8);
    fragColor = vec4(sky, 1.0);
}
)";

const char* kProjectorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uProjector;
out vec4 vProj;
out vec3 vNormal;
out vec3 vWorldPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vProj = uProjector * world;
    gl_Position = uViewProj * world;
}
)";

// A projector's picture (its `_ShadowTex` alpha, or a soft disc without one) on the surfaces
// that face it, fading out toward its far plane. Output is premultiplied: a light adds its
// colour, a shadow covers what is beneath with its own.
const char* kProjectorBody = R"(
in vec4 vProj;
in vec3 vNormal;
in vec3 vWorldPos;
out vec4 fragColor;
uniform vec3 uProjectorForward;
uniform int uAdditive;
void main() {
    if (vProj.w <= 0.0) discard;
    vec3 p = vProj.xyz / vProj.w;
    if (abs(p.x) > 1.0 || abs(p.y) > 1.0 || p.z < -1.0 || p.z > 1.0) discard;
    vec2 uv = p.xy * 0.5 + 0.5;
    // Without a picture: a soft-edged rounded box, the footprint of a car.
    vec2 edge = smoothstep(vec2(0.55), vec2(1.0), abs(p.xy));
    float mask = _ShadowTex_Set == 1 ? texture(_ShadowTex, uv).a : (1.0 - edge.x) * (1.0 - edge.y);
    float facing = clamp(dot(normalize(vNormal), -uProjectorForward) * 2.0, 0.0, 1.0);
    float reach = 1.0 - smoothstep(0.5, 1.0, p.z * 0.5 + 0.5);
    float a = mask * facing * reach * FogVisibility(vWorldPos);
    if (uAdditive == 1) fragColor = vec4(_Color.rgb * _Intensity * a, 0.0);
    else fragColor = vec4(_Color.rgb * a * _Color.a, a * _Color.a);
}
)";

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
out float vViewDepth;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorldPos = aPosition;
    vViewDepth = dot(aPosition - uCameraPos, uCameraForward);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Without a texture of its own a particle takes the renderer's sprite (a puff or a spark). Soft:
// it thins out over the last stretch in front of the scene's surfaces (and right at the lens),
// so puffs meet the road without a hard line.
const char* kParticleBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
in float vViewDepth;
out vec4 fragColor;
uniform int uAdditive;
uniform sampler2D uSprite;
uniform int uSoft;
uniform sampler2D uSceneDepth;
uniform vec2 uInvTarget;
uniform vec2 uNearFar;
uniform float uSoftRange;
void main() {
    vec4 c = vColor * _Color;
    c *= _MainTex_Set == 1 ? texture(_MainTex, vUv) : texture(uSprite, vUv);
    if (uSoft == 1) {
        float z = texture(uSceneDepth, gl_FragCoord.xy * uInvTarget).r * 2.0 - 1.0;
        float n = uNearFar.x, f = uNearFar.y;
        float scene = 2.0 * n * f / (f + n - z * (f - n));
        c.a *= clamp((scene - vViewDepth) / uSoftRange, 0.0, 1.0) * clamp((vViewDepth - n) / uSoftRange, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    c.a *= FogVisibility(vWorldPos);
    fragColor = uAdditive == 1 ? vec4(c.rgb * c.a, 0.0) : vec4(c.rgb * c.a, c.a);
}
)";

const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aCornerRadius;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vCornerRadius;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vCornerRadius = aCornerRadius;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The share of the pixel inside the picture's rounded box (its distance to the edge, in pixels,
// over a one-pixel ramp): smooth edges on turned needles, panels placed at fractions of a pixel
// and round corners, with every pixel well inside left as it is.
const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vCornerRadius;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    vec2 q = abs(vShape.xy) - (vShape.zw - vCornerRadius);
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vCornerRadius;
    vec4 c = texture(uTexture, vUv) * vColor;
    c.a *= clamp(0.5 - outside, 0.0, 1.0);
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";
}  // namespace

// The view ray is worked out at the corners: across a picture-filling triangle at w = 1 it is
// linear, so each pixel gets it exactly without a matrix of its own.
std::string SkyVertex() {
    return R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vRay = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

std::string SkyFragment(int cloudLayers) {
    return "#version 330 core\n#define CLOUD_LAYERS " + std::to_string(cloudLayers) + "\n" +
           ShaderCatalog::UniformDeclarations(MaterialKind::Sky) + kSkyBody;
}

std::string ProjectorVertex() { return kProjectorVertex; }

std::string ProjectorFragment(MaterialKind kind) {
    return "#version 330 core\n" + ShaderCatalog::UniformDeclarations(kind) + kFogFunction + kProjectorBody;
}

std::string ParticleVertex() { return kParticleVertex; }

std::string ParticleFragment() {
    return "#version 330 core\n" + ShaderCatalog::UniformDeclarations(MaterialKind::Particle) + kFogFunction +
           kParticleBody;
}

std::string PresentVertex() {
    return R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

std::string PresentFragment() {
    return R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";
}

std::string OverlayVertex() { return kOverlayVertex; }
std::string OverlayFragment() { return kOverlayFragment; }

}  // namespace smk::shader_sources
