#include "engine/render/SkinnedMeshRenderer.h"

namespace smk {

Bounds SkinnedMeshRenderer::bounds() const {
    if (!sharedMesh || sharedMesh->vertexCount() == 0) return Renderer::bounds();
    // Posed limbs stay near the rest pose, so the rest bounds are close enough for culling.
    return LocalToWorld(sharedMesh->bounds());
}

}  // namespace smk
