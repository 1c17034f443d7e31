#include "desktop/ParticlePass.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace smk {

namespace {
constexpr int kVerticesPerQuad = 6;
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
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

std::vector<float> ParticlePass::Quads(const ParticleSystem& system, const Quaternion& viewRotation) {
    const Vector3 right = viewRotation * Vector3::right, up = viewRotation * Vector3::up;
    std::vector<float> out;
    out.reserve(system.particles().size() * kVerticesPerQuad * kFloatsPerVertex);
    // Two triangles, clockwise as seen by the viewer.
    static constexpr float kCorners[kVerticesPerQuad][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const Particle& p : system.particles()) {
        const float half = p.size * 0.5f;
        for (const auto& c : kCorners) {
            const Vector3 at = p.position + right * (c[0] * half) + up * (c[1] * half);
            out.insert(out.end(), {at.x, at.y, at.z, (c[0] + 1.0f) * 0.5f, (c[1] + 1.0f) * 0.5f, p.color.r, p.color.g,
                                   p.color.b, p.color.a});
        }
    }
    return out;
}

void ParticlePass::Draw(const std::vector<ParticleSystem*>& systems, const ViewInfo& view, const FrameLighting& lighting) {
    bool begun = false;
    GlProgram* p = nullptr;
    for (ParticleSystem* ps : systems) {
        if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        const int layer = ps->gameObject().layer();
        if (layer < 0 || layer >= 32 || (view.cullingMask & (1u << static_cast<unsigned>(layer))) == 0) continue;
        if (!begun) {
            p = &programs_.Particle();
            p->Use();
            p->Set("uViewProj", view.viewProj);
            p->Set("uCameraPos", view.position);
            p->Set("uFogMode", lighting.fogMode);
            p->Set("uFogParams", Vector3(lighting.fogStart, lighting.fogEnd, lighting.fogDensity));
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(vao_);
            begun = true;
        }
        const MaterialKind kind = ps->material ? ShaderCatalog::KindOf(ps->material->shader()) : MaterialKind::Particle;
        binder_.BindMaterial(*p, MaterialKind::Particle, ps->material.get(), lighting);
        p->Set("uAdditive", kind == MaterialKind::ParticleAdditive ? 1 : 0);
        const std::vector<float> quads = Quads(*ps, view.rotation);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)), quads.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() / kFloatsPerVertex));
        ++stats_.drawCalls;
    }
    if (begun) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

}  // namespace smk
