#include "desktop/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace smk {

namespace {
// Depth offset while drawing casters, so lit surfaces do not shadow themselves.
constexpr float kOffsetFactor = 2.0f;
constexpr float kOffsetUnits = 4.0f;
// Surfaces look up their shadow this many shadow texels off themselves along their normal.
constexpr float kNormalOffsetTexels = 1.5f;
}  // namespace

ShadowMap::ShadowMap() {
    // A one-texel map always exists, so the shadow sampler has a depth texture even with shadows off.
    target_.Ensure(1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    binding_.texture = target_.texture();
}

bool ShadowMap::Prepare(const FrameLighting& lighting, const ViewInfo& camera, float distance) {
    binding_ = ShadowBinding{};
    binding_.texture = target_.texture();
    if (!lighting.hasSun || lighting.shadows == LightShadows::None || distance <= 0.0f) return false;
    // The view's slice out to the shadow distance, as a sphere.
    const float farDepth = std::min(camera.farClip, distance);
    float halfH = camera.orthographic ? camera.orthographicSize : farDepth * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * camera.aspect;
    const float mid = (camera.nearClip + farDepth) * 0.5f;
    const Vector3 centre = camera.position + camera.rotation * Vector3(0.0f, 0.0f, mid);
    const float radius = std::sqrt(halfW * halfW + halfH * halfH + (farDepth - mid) * (farDepth - mid));

    const int size = lighting.shadowResolution;
    target_.Ensure(size, size);
    binding_.texture = target_.texture();
    const float texel = 2.0f * radius / static_cast<float>(size);
    // Snap the centre, as the sun sees it, to the texel grid.
    const Quaternion sunRot = Quaternion::LookRotation(lighting.sunForward,
                                                       std::fabs(lighting.sunForward.y) > 0.99f ? Vector3::forward : Vector3::up);
    Vector3 local = Quaternion::Inverse(sunRot) * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const Vector3 snapped = sunRot * local;

    lightView_ = ViewInfo{};
    lightView_.rotation = sunRot;
    lightView_.position = snapped - lighting.sunForward * (radius + kCasterReach);
    lightView_.orthographic = true;
    lightView_.orthographicSize = radius;
    lightView_.aspect = 1.0f;
    lightView_.nearClip = 0.0f;
    lightView_.farClip = 2.0f * radius + kCasterReach;
    lightView_.drawSky = false;
    lightView_.drawTransparent = false;
    lightView_.stamp = camera.stamp + 1;
    lightView_.Finish();

    Matrix4 bias = Matrix4::Identity();
    for (int i = 0; i < 3; ++i) {
        bias.at(i, i) = 0.5f;
        bias.at(i, 3) = 0.5f;
    }
    binding_.active = true;
    binding_.mode = lighting.shadows == LightShadows::Hard ? 1 : 2;
    binding_.strength = lighting.shadowStrength;
    binding_.distance = distance;
    binding_.shadowMatrix = bias * lightView_.viewProj;
    binding_.texel = 1.0f / static_cast<float>(size);
    binding_.normalOffset = texel * kNormalOffsetTexels;
    return true;
}

void ShadowMap::BeginCasters() {
    target_.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    // The sides turned away from the sun go into the map: the ground (which has no such side)
    // stays out of it, and a lit face is never compared with its own depth.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kOffsetFactor, kOffsetUnits);
}

void ShadowMap::EndCasters() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    // Every lookup compares the four nearest texels and blends the answers: hard shadows take one
    // such sample (an edge without stair steps), soft ones blend nine in the shader.
    glBindTexture(GL_TEXTURE_2D, target_.texture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace smk
