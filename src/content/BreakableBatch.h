#pragma once
// The map's whole props drawn in a few merged meshes: each prop keeps only its collider and its
// BatchedLook (what it looks like), and the batch of its part of the map merges the looks of every
// prop still standing into one mesh per material. When a prop breaks (hides), the batch merges
// again without it at the end of that frame, however many props broke in it.
#include <memory>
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

    void Add(BatchedLook* look);
    void LateUpdate() override;

    int members() const { return static_cast<int>(members_.size()); }
    int shown() const;
    int rebuilds() const { return rebuilds_; }
    int meshes() const { return static_cast<int>(built_.size()); }

private:
    struct Member {
        Ref<BatchedLook> look;
        bool shown = false;
    };
    void Gather();
    void Rebuild();
    std::vector<Member> members_;
    std::vector<Ref<GameObject>> built_;
    bool gathered_ = false;
    bool dirty_ = true;
    int rebuilds_ = 0;
};

}  // namespace smk
