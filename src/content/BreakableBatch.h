#pragma once
// The map's whole props drawn in a few merged meshes: each prop keeps only its collider and its
// BatchedLook (what it looks like), and the batch of its part of the map merges the looks of every
// prop still standing into one mesh per material and cell. When a prop breaks (hides, or a loose
// one starts drawing itself), its cell merges again without it at the end of that frame, however
// many of its props broke in it; the other cells keep their meshes.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "content/map/StaticBatch.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Material;
class Mesh;
class Model;

// One mesh of a prop's look, placed in the prop's own frame.
struct BatchedPart {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    BatchPose pose;
};

class BatchedLook : public Component {
public:
    std::shared_ptr<Model> model;  // an authored model, placed by modelPose
    BatchPose modelPose;
    std::vector<BatchedPart> parts;
};

class BreakableBatch : public Component {
public:
    // Props made later (the collectibles a spawner scatters when the scene starts) are found
    // under this object the first time the batch draws.
    Ref<GameObject> GatherFrom;
    int layer = 0;
    // Metres of a cell: a break merges only its cell again (its cost grows with the cell's props),
    // while each cell is its own draw per material.
    float cellSize = 0.0f;  // 0: one cell

    void Add(BatchedLook* look);
    void LateUpdate() override;

    int members() const { return static_cast<int>(members_.size()); }
    int shown() const;
    int rebuilds() const { return rebuilds_; }
    int meshes() const;
    int cells() const { return static_cast<int>(cells_.size()); }
    // Vertices of the merged meshes drawn now.
    int vertexCount() const;

private:
    struct Member {
        Ref<BatchedLook> look;
        bool shown = false;
    };
    struct Cell {
        std::vector<size_t> members;
        std::vector<Ref<GameObject>> built;
        bool dirty = true;
    };
    void Gather();
    void Rebuild(Cell& cell, int index);
    std::vector<Member> members_;
    std::map<std::pair<int, int>, Cell> cells_;
    bool gathered_ = false;
    int rebuilds_ = 0;
};

}  // namespace smk
