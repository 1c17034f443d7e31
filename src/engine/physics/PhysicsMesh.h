#pragma once
// Triangles for mesh colliders: the map's road and ground as one static triangle mesh, props as
// convex hulls. A mesh is immutable once made and is shared by every collider that uses it, so the
// bounding-volume tree of a large map is built once.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace smk {

class PhysicsMesh {
public:
    // `triangles` holds three vertex indices per triangle. Front faces wind clockwise seen from
    // the side they face (the engine's left-handed convention); queries hit front faces only unless
    // the world's settings say otherwise. Triangles with an index out of range are dropped.
    PhysicsMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    ~PhysicsMesh();
    PhysicsMesh(const PhysicsMesh&) = delete;
    PhysicsMesh& operator=(const PhysicsMesh&) = delete;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    bool empty() const { return triangles_.empty(); }

    // For the physics world: the unscaled triangle shape with its tree, built on first use.
    btBvhTriangleMeshShape* TriangleShape() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> array_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace smk
