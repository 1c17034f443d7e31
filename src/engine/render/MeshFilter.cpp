/*
 * Copies the shared mesh on first access; later calls return that same copy.
 */
#include "engine/render/MeshFilter.h"

namespace smk {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (mesh_ && !owned_) {
        mesh_ = std::make_shared<Mesh>(*mesh_);
        owned_ = true;
    }
    return mesh_;
}

}  // namespace smk
