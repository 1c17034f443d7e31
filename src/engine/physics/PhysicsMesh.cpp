/*
 * Keeps the usable triangles of a mesh and turns them into a Bullet shape the first time one is
 * asked for.
 */
#include "engine/physics/PhysicsMesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace smk {

namespace {
constexpr size_t kCorners = 3;
static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertices are handed to Bullet as packed floats");
}  // namespace

PhysicsMesh::PhysicsMesh(std::vector<Vector3> vertices, std::vector<int> triangles) : vertices_(std::move(vertices)) {
    const int count = static_cast<int>(vertices_.size());
    triangles_.reserve(triangles.size());
    // Seven indices make two triangles and the seventh is dropped. Vertices are never removed, so
    // the kept indices still match.
    for (size_t t = 0; t + kCorners <= triangles.size(); t += kCorners) {
        bool valid = true;
        for (size_t k = 0; k < kCorners; ++k) valid = valid && triangles[t + k] >= 0 && triangles[t + k] < count;
        if (!valid) continue;
        for (size_t k = 0; k < kCorners; ++k) triangles_.push_back(triangles[t + k]);
    }
}

PhysicsMesh::~PhysicsMesh() = default;

btBvhTriangleMeshShape* PhysicsMesh::TriangleShape() const {
    // An empty mesh yields null, so callers must check.
    if (shape_ || empty()) return shape_.get();
    // Bullet's interface takes writable pointers but only reads through them.
    auto* indices = const_cast<int*>(triangles_.data());
    auto* points = const_cast<btScalar*>(&vertices_.front().x);
    // Bullet keeps these pointers and does not copy the data, so vertices_, triangles_ and array_
    // must stay unchanged as long as shape_ exists.
    array_ = std::make_unique<btTriangleIndexVertexArray>(triangleCount(), indices, static_cast<int>(kCorners * sizeof(int)),
                                                          static_cast<int>(vertices_.size()), points,
                                                          static_cast<int>(sizeof(Vector3)));
    constexpr bool kQuantized = true;
    shape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), kQuantized);
    return shape_.get();
}

}  // namespace smk
