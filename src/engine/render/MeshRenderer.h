#pragma once
// Draws the mesh of the MeshFilter on the same object, one material slot per submesh.
#include "engine/render/Renderer.h"

namespace smk {

class Mesh;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialList sharedMaterials) { SetSharedMaterials(std::move(sharedMaterials)); }

    // The mesh it draws: the MeshFilter's on the same object, null without one.
    std::shared_ptr<Mesh> drawnMesh() const;
    // The mesh's bounds carried into the world by the object's pose.
    Bounds bounds() const override;
};

}  // namespace smk
