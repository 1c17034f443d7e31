/*
 * Turns a list of renderers into sorted draw items and issues their GL draws. Collect tests each
 * renderer against the view, splits what passes into one item per filled material slot and sorts
 * the opaque and transparent lists differently. DrawSurfaces then shades a list, while DrawCasters
 * draws one with the shadow program alone; both end in DrawMesh, which keeps the draw and triangle
 * counts. Items hold raw pointers to renderer, mesh and material, so a list must not outlive them.
 */
#include "desktop/SceneDrawer.h"

#include <algorithm>

#include "desktop/Frustum.h"
#include "desktop/WorldMatrix.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace smk {

namespace {
std::shared_ptr<Mesh> MeshOf(const Renderer& r) {
    if (auto* m = dynamic_cast<const MeshRenderer*>(&r)) return m->drawnMesh();
    if (auto* s = dynamic_cast<const SkinnedMeshRenderer*>(&r)) return s->sharedMesh;
    return nullptr;
}
}  // namespace

bool SceneDrawer::Visible(const ViewInfo& view, const Renderer& r, const Bounds& b) const {
    const int layer = r.layer();
    // Checked before the shift below, which is undefined for a negative or too large layer.
    if (layer < 0 || layer >= Camera::kLayerCount) return false;
    if ((view.cullingMask & (1u << static_cast<unsigned>(layer))) == 0) return false;
    if (view.camera) {
        // Measured to the nearest point of the bounds, so a large object stays until all of it is
        // out of range: with a limit of 100, bounds spanning 90 to 130 straight ahead measure 90
        // and stay.
        const Vector3 nearest = b.ClosestPoint(view.position);
        const Vector3 offset = nearest - view.position;
        const float d = view.camera->layerCullSpherical ? offset.Magnitude()
                                                        : Vector3::Dot(offset, view.rotation * Vector3::forward);
        if (d > view.camera->CullDistanceForLayer(layer) * view.cullDistanceScale) return false;
    }
    if (view.detailPixels > 0.0f && view.PixelsCovered(b.center, b.extents.Magnitude()) < view.detailPixels) return false;
    return true;
}

void SceneDrawer::AddItems(const ViewInfo& view, const Renderer& r, DrawLists& out) {
    const GpuMesh* gpu = meshes_.Get(MeshOf(r));
    if (!gpu || gpu->submeshes.empty()) return;
    DrawItem base;
    base.renderer = &r;
    base.mesh = gpu;
    base.model = WorldMatrixOf(r.transform());
    base.normalMatrix = base.model.NormalMatrix();
    base.bounds = r.bounds();
    base.layer = r.layer();
    base.distance = Vector3::Distance(base.bounds.center, view.position);
    base.receiveShadows = r.receiveShadows;
    const auto& materials = r.sharedMaterials();
    const int subCount = static_cast<int>(gpu->submeshes.size());
    // One draw per material slot; slots past the last submesh draw that submesh again, as
    // overlay materials expect.
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        const Material* m = materials[slot].get();
        if (!m) continue;
        DrawItem item = base;
        // With 2 submeshes and 3 materials, the slots draw submeshes 0, 1 and 1. Empty slots are
        // skipped without shifting later ones.
        item.submesh = std::min(static_cast<int>(slot), subCount - 1);
        item.material = m;
        item.kind = ShaderCatalog::KindOf(m->shader());
        const bool see = ShaderCatalog::IsTransparent(item.kind);
        if (see && !view.drawTransparent) continue;
        (see ? out.transparent : out.opaque).push_back(item);
    }
}

DrawLists SceneDrawer::Collect(const ViewInfo& view, const std::vector<Renderer*>& renderers, bool casters) {
    DrawLists out;
    const Frustum frustum(view.viewProj);
    for (Renderer* r : renderers) {
        if (!r || !r->isActiveAndEnabled()) continue;
        const bool shadowOnly = r->shadowCastingMode == ShadowCastingMode::ShadowsOnly;
        // A shadow pass skips renderers that cast nothing; other passes skip those that exist only
        // for their shadow.
        if (casters ? r->shadowCastingMode == ShadowCastingMode::Off : shadowOnly) continue;
        const Bounds b = r->bounds();
        if (!Visible(view, *r, b) || !frustum.Intersects(b)) {
            if (!casters) ++stats_.renderersCulled;
            continue;
        }
        if (!casters) ++stats_.renderersDrawn;
        AddItems(view, *r, out);
    }
    // Grouping by kind, then material, cuts program and material switches in DrawSurfaces; nearest
    // first within a group lets the depth test reject hidden pixels.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;
    });
    // Farthest first within a render queue, as blending needs. The stable sort keeps ties in
    // gathering order, so one renderer's overlaid slots draw in slot order.
    std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.distance > b.distance;
    });
    return out;
}

void SceneDrawer::DrawMesh(const DrawItem& item) {
    const GpuMesh::Range& range = item.mesh->submeshes[static_cast<size_t>(item.submesh)];
    if (range.count == 0) return;
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.offsetBytes));
    ++stats_.drawCalls;
    stats_.triangles += range.count / 3;
}

void SceneDrawer::DrawSurfaces(const std::vector<DrawItem>& items, const ViewInfo& view, const FrameLighting& lighting,
                               const ShadowBinding& shadow, bool transparent) {
    if (items.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mirroring reverses triangle winding, so the front face flips with it; otherwise culling
    // would remove the wrong side.
    glFrontFace(view.mirrored ? GL_CCW : GL_CW);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    GlProgram* current = nullptr;
    const Material* bound = nullptr;
    for (const DrawItem& item : items) {
        GlProgram& p = programs_.Surface(item.kind);
        if (&p != current) {
            p.Use();
            binder_.BindView(p, view, lighting, shadow);
            current = &p;
            // Uniforms belong to a program, so a new program needs the material bound again even
            // if it is unchanged.
            bound = nullptr;
        }
        if (item.material != bound) {
            binder_.BindMaterial(p, ProgramLibrary::SurfaceKindOf(item.kind), item.material, lighting);
            p.Set("uUvTiling", MaterialBinder::TilingOf(item.material));
            bound = item.material;
        }
        p.Set("uModel", item.model);
        p.Set("uNormalMatrix", item.normalMatrix);
        p.Set("uReceiveShadows", item.receiveShadows ? 1 : 0);
        DrawMesh(item);
    }
    // Depth writes come back on because glClear also obeys the mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneDrawer::DrawCasters(const std::vector<DrawItem>& items, const ViewInfo& lightView) {
    GlProgram& p = programs_.Shadow();
    p.Use();
    p.Set("uViewProj", lightView.viewProj);
    const Renderer* last = nullptr;
    for (const DrawItem& item : items) {
        // Items of one renderer share a model matrix, so it is sent only when the renderer
        // changes. Sorting may separate them, which merely sends it again.
        if (item.renderer != last) p.Set("uModel", item.model);
        last = item.renderer;
        // Two-sided casters (open shells, cards) cast from whichever side the sun sees.
        const bool twoSided = item.renderer->shadowCastingMode == ShadowCastingMode::TwoSided;
        if (twoSided) glDisable(GL_CULL_FACE);
        DrawMesh(item);
        // Restores culling for the one-sided casters that follow; the loop itself never turns it
        // on before the first item.
        if (twoSided) glEnable(GL_CULL_FACE);
    }
}

}  // namespace smk
