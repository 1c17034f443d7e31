#pragma once
// A mesh deformed by a skeleton (the driver figures). Headless it holds its mesh and bones; the
// desktop renderer poses it.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace smk {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // The bone objects in the order the mesh's skin weights name them.
    std::vector<Ref<GameObject>> bones;
    Ref<GameObject> rootBone;

    Bounds bounds() const override;
};

}  // namespace smk
