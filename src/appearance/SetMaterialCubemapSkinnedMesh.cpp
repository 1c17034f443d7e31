/*
 * Puts the scene's custom reflection on the skinned meshes listed in meshRenders. Start launches
 * the Apply routine, which waits out kDelay and then calls ApplyCubemap; that method can also be
 * called directly for an immediate write.
 */
#include "appearance/SetMaterialCubemapSkinnedMesh.h"

#include "appearance/SetMaterialsCubemap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace smk {

void SetMaterialCubemapSkinnedMesh::FindMeshRenders() {
    // Emptied first, so running this again replaces the list instead of listing each renderer
    // twice.
    meshRenders.clear();
    for (SkinnedMeshRenderer* r : gameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true))
        meshRenders.emplace_back(r);
}

void SetMaterialCubemapSkinnedMesh::Start() { StartRoutine(Apply()); }

Routine SetMaterialCubemapSkinnedMesh::Apply() {
    co_await WaitForSeconds(kDelay);
    ApplyCubemap();
}

void SetMaterialCubemapSkinnedMesh::ApplyCubemap() {
    std::shared_ptr<CubeTexture> cube = RenderSettings::Of(engine()).customReflection;
    if (!cube) return;  // nothing captured yet: the figure keeps what it has
    for (const Ref<SkinnedMeshRenderer>& ref : meshRenders) {
        SkinnedMeshRenderer* r = ref.Get();
        // A listed renderer that no longer exists reads as null.
        if (!r) continue;
        for (const std::shared_ptr<Material>& m : r->materials())
            if (m && m->HasProperty(SetMaterialsCubemap::kCubeProperty)) m->SetCube(SetMaterialsCubemap::kCubeProperty, cube);
    }
}

}  // namespace smk
