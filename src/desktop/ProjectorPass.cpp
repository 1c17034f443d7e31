/*
 * Redraws receiver meshes with a projector's material, blended over what is already in the target.
 * State common to the projectors is set once; then each active one with a material binds its
 * picture and matrix and draws the receivers that its frustum and layer rule let through. The
 * receivers must already be drawn with the same view, since depth is tested here but not written.
 */
#include "desktop/ProjectorPass.h"

#include <algorithm>

#include "desktop/Frustum.h"
#include "engine/core/GameObject.h"
#include "engine/render/Projector.h"

namespace smk {

namespace {
// Pulls the decal a hair toward the camera so it never fights the surface it lies on.
constexpr float kDecalOffsetFactor = -1.0f;
constexpr float kDecalOffsetUnits = -2.0f;
}  // namespace

Matrix4 ProjectorPass::ProjectionOf(const Projector& pr) {
    ViewInfo v;
    v.position = pr.transform().position();
    v.rotation = pr.transform().rotation();
    v.orthographic = pr.orthographic;
    v.orthographicSize = pr.orthographicSize;
    v.fieldOfView = pr.fieldOfView;
    v.aspect = pr.aspectRatio > 0.0f ? pr.aspectRatio : 1.0f;
    // Clamping keeps the depth range above zero: near 0 and far 0 become 0.001 and 0.011.
    v.nearClip = std::max(pr.nearClipPlane, 0.001f);
    v.farClip = std::max(pr.farClipPlane, v.nearClip + 0.01f);
    v.Finish();
    return v.viewProj;
}

void ProjectorPass::Draw(const std::vector<Projector*>& projectors, const std::vector<DrawItem>& receivers,
                         const ViewInfo& view, const FrameLighting& lighting) {
    if (projectors.empty() || receivers.empty()) return;
    GlProgram& p = programs_.Projector();
    p.Use();
    p.Set("uViewProj", view.viewProj);
    p.Set("uCameraPos", view.position);
    p.Set("uFogMode", lighting.fogMode);
    p.Set("uFogParams", Vector3(lighting.fogStart, lighting.fogEnd, lighting.fogDensity));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour is added unscaled and alpha dims what lies below: alpha 0 adds light, alpha 1 covers.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kDecalOffsetFactor, kDecalOffsetUnits);
    for (Projector* pr : projectors) {
        if (!pr || !pr->isActiveAndEnabled() || !pr->material) continue;
        const MaterialKind kind = ShaderCatalog::KindOf(pr->material->shader());
        const Matrix4 proj = ProjectionOf(*pr);
        const Frustum reach(proj);
        // Samplers were assigned for ProjectorLight when the program was built, so that kind is
        // passed for any projector material.
        binder_.BindMaterial(p, MaterialKind::ProjectorLight, pr->material.get(), lighting);
        p.Set("uProjector", proj);
        p.Set("uProjectorForward", pr->transform().forward().Normalized());
        p.Set("uAdditive", kind == MaterialKind::ProjectorLight ? 1 : 0);
        for (const DrawItem& item : receivers) {
            if (pr->IgnoresLayer(item.layer) || !reach.Intersects(item.bounds)) continue;
            p.Set("uModel", item.model);
            p.Set("uNormalMatrix", item.normalMatrix);
            drawer_.DrawMesh(item);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace smk
