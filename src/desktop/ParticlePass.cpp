#include "desktop/ParticlePass.h"

#include <cmath>
#include <cstring>

#include "desktop/ParticleSprites.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace smk {

namespace {
constexpr int kVerticesPerQuad = 6;
constexpr int kLayerCount = 32;
// A puff grows by this share of its size over its life; every styled particle thins out over
// the last part of its life instead of vanishing at once.
constexpr float kBillowGrowth = 0.8f;
constexpr float kFadeFrom = 0.55f;

GLuint SpriteTexture(const std::vector<uint8_t>& rgba, int size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// A number of its own for each particle, fixed for its life: drawn from its lifetime, which each
// particle draws at birth. The low 16 bits turn it, the high ones choose whether a thinned cloud
// keeps it.
uint32_t HashOf(const Particle& p) {
    uint32_t bits = 0;
    std::memcpy(&bits, &p.lifetime, sizeof bits);
    bits = (bits ^ (bits >> 15)) * 2246822519u;
    bits ^= bits >> 13;
    return bits;
}

float SpinOf(const Particle& p) { return static_cast<float>(HashOf(p) & 0xFFFFu) / 65535.0f * 6.28318530718f; }

float Smooth01(float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

ParticlePass::ParticlePass(ProgramLibrary& programs, MaterialBinder& binder, RenderStats& stats)
    : programs_(programs), binder_(binder), stats_(stats) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    smoke_ = SpriteTexture(particle_sprites::Smoke(particle_sprites::kSmokeSize), particle_sprites::kSmokeSize);
    spark_ = SpriteTexture(particle_sprites::Spark(particle_sprites::kSparkSize), particle_sprites::kSparkSize);
}

ParticlePass::~ParticlePass() {
    glDeleteTextures(1, &smoke_);
    glDeleteTextures(1, &spark_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// A moving particle's sprite lies along its motion as the viewer sees it: its long side follows
// the velocity projected on the view plane, its short side stays the particle's size. A particle
// moving straight at the viewer (or not at all) keeps its plain sprite.
void ParticlePass::Stretch(const Particle& p, const Vector3& forward, float seconds, Vector3& ax, Vector3& ay,
                           float& halfLength) {
    const Vector3 across = p.velocity - forward * Vector3::Dot(p.velocity, forward);
    const float speed = across.Magnitude();
    if (speed * seconds <= p.size) return;
    ay = across * (1.0f / speed);
    ax = Vector3::Cross(forward, ay).Normalized();
    halfLength = 0.5f * speed * seconds;
}

bool ParticlePass::Kept(const Particle& p, float share) {
    if (share >= 1.0f) return true;
    return static_cast<float>(HashOf(p) >> 16) < share * 65536.0f;
}

float ParticlePass::DenserAlpha(float alpha, float share) {
    if (share >= 1.0f || share <= 0.0f) return alpha;
    // Where n puffs of alpha a overlapped, n * share puffs of a' cover the same: 1 - (1 - a)^(1/share).
    const float a = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    return 1.0f - std::pow(1.0f - a, 1.0f / share);
}

std::vector<float> ParticlePass::Quads(const ParticleSystem& system, const Quaternion& viewRotation, QuadStyle style,
                                       float share) {
    const Vector3 right = viewRotation * Vector3::right, up = viewRotation * Vector3::up;
    const Vector3 forward = viewRotation * Vector3::forward;
    std::vector<float> out;
    out.reserve(system.particles().size() * kVerticesPerQuad * kFloatsPerVertex);
    // Two triangles, clockwise as seen by the viewer.
    static constexpr float kCorners[kVerticesPerQuad][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const Particle& p : system.particles()) {
        if (!Kept(p, share)) continue;
        float half = p.size * 0.5f, alpha = DenserAlpha(p.color.a, share);
        Vector3 ax = right, ay = up;
        if (style != QuadStyle::Plain) {
            const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 0.0f;
            if (style == QuadStyle::Billow) half *= 1.0f + kBillowGrowth * life;
            alpha *= 1.0f - Smooth01((life - kFadeFrom) / (1.0f - kFadeFrom));
            const float spin = SpinOf(p), cs = std::cos(spin), sn = std::sin(spin);
            ax = right * cs + up * sn;
            ay = up * cs - right * sn;
        }
        float halfLength = half;
        if (system.renderer.velocityScale > 0.0f) Stretch(p, forward, system.renderer.velocityScale, ax, ay, halfLength);
        for (const auto& c : kCorners) {
            const Vector3 at = p.position + ax * (c[0] * half) + ay * (c[1] * halfLength);
            out.insert(out.end(), {at.x, at.y, at.z, (c[0] + 1.0f) * 0.5f, (c[1] + 1.0f) * 0.5f, p.color.r, p.color.g,
                                   p.color.b, alpha});
        }
    }
    return out;
}

void ParticlePass::Begin(GlProgram& p, const ViewInfo& view, const FrameLighting& lighting, const SoftDepth* soft) {
    p.Use();
    p.Set("uViewProj", view.viewProj);
    p.Set("uCameraPos", view.position);
    p.Set("uCameraForward", view.rotation * Vector3::forward);
    p.Set("uFogMode", lighting.fogMode);
    p.Set("uFogParams", Vector3(lighting.fogStart, lighting.fogEnd, lighting.fogDensity));
    p.Set("uSoft", soft ? 1 : 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (soft) {
        // The depth is read, not tested: it is bound as a texture, so the colour is drawn alone.
        glBindFramebuffer(GL_FRAMEBUFFER, soft->colorOnlyFramebuffer);
        glDisable(GL_DEPTH_TEST);
        glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kParticleDepthUnit);
        glBindTexture(GL_TEXTURE_2D, soft->depthTexture);
        p.Set("uSceneDepth", ProgramLibrary::kParticleDepthUnit);
        p.Set("uInvTarget", Vector2(1.0f / static_cast<float>(soft->width), 1.0f / static_cast<float>(soft->height)));
        p.Set("uNearFar", Vector2(view.nearClip, view.farClip));
        p.Set("uSoftRange", kSoftRange);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glBindVertexArray(vao_);
}

void ParticlePass::End(const SoftDepth* soft) {
    if (soft) {
        glBindFramebuffer(GL_FRAMEBUFFER, soft->framebuffer);
        glEnable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ParticlePass::Draw(const std::vector<ParticleSystem*>& systems, const ViewInfo& view, const FrameLighting& lighting,
                        const SoftDepth* soft) {
    if (view.orthographic) soft = nullptr;  // the fade is measured along a perspective view
    bool begun = false;
    GlProgram* p = nullptr;
    for (ParticleSystem* ps : systems) {
        if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        const int layer = ps->gameObject().layer();
        if (layer < 0 || layer >= kLayerCount || (view.cullingMask & (1u << static_cast<unsigned>(layer))) == 0) continue;
        if (!begun) {
            p = &programs_.Particle();
            Begin(*p, view, lighting, soft);
            begun = true;
        }
        // An effect without a material is a celebration (the menu's level-ups): glowing sparks.
        const MaterialKind kind = ps->material ? ShaderCatalog::KindOf(ps->material->shader()) : MaterialKind::ParticleAdditive;
        const bool glow = kind == MaterialKind::ParticleAdditive;
        binder_.BindMaterial(*p, MaterialKind::Particle, ps->material.get(), lighting);
        p->Set("uAdditive", glow ? 1 : 0);
        glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kParticleSpriteUnit);
        glBindTexture(GL_TEXTURE_2D, glow ? spark_ : smoke_);
        p->Set("uSprite", ProgramLibrary::kParticleSpriteUnit);
        // Glowing sparks are few and small: only see-through clouds are thinned.
        const std::vector<float> quads =
            Quads(*ps, view.rotation, glow ? QuadStyle::Spark : QuadStyle::Billow, glow ? 1.0f : share_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)), quads.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() / kFloatsPerVertex));
        ++stats_.drawCalls;
    }
    if (begun) End(soft);
}

}  // namespace smk
