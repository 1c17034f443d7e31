/*
 * Looks up the MeshFilter on each call, so a swapped mesh takes effect at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace smk {

std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    auto mesh = drawnMesh();
    // Released meshes keep their vertex count and so pass this test.
    if (!mesh || mesh->vertexCount() == 0) return Renderer::bounds();
    return LocalToWorld(mesh->bounds());
}

}  // namespace smk
