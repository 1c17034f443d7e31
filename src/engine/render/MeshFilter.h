#pragma once
// Holds the mesh that the MeshRenderer on the same object draws. `mesh()` gives this object its
// own copy on first access (for code that bends one car's geometry); `sharedMesh()` may be used by
// many objects.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace smk {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // This object's own copy of the mesh (null when there is none).
    std::shared_ptr<Mesh> mesh();

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace smk
