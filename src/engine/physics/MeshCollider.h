#pragma once
// A collider made of a mesh: the whole static map as a triangle mesh, or a prop as the convex hull of
// its vertices. A rigidbody's mesh collider is always treated as convex (moving triangle soups do
// not collide reliably), with a warning in the log when it has to do so.
#include <memory>

#include "engine/physics/Collider.h"

namespace smk {

class PhysicsMesh;

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const PhysicsMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    Shape BuildShape(const Vector3& scale, bool moving) const override;

private:
    Shape BuildHull(const Vector3& scale) const;

    std::shared_ptr<const PhysicsMesh> mesh_;
    bool convex_ = false;
};

}  // namespace smk
