#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsMesh.h"

namespace smk {

namespace {
// Hulls are drawn in by less than Bullet's usual margin so props look and collide the same size.
constexpr float kHullMargin = 0.01f;
}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

Collider::Shape MeshCollider::BuildShape(const Vector3& scale, bool moving) const {
    if (!mesh_ || mesh_->empty()) return {};
    if (convex_ || moving) {
        if (!convex_ && moving)
            engine().log().Warning("A rigidbody's mesh collider on " + gameObject().name() + " is used as its convex hull");
        return BuildHull(scale);
    }
    Shape s;
    s.keepAlive = mesh_;
    btBvhTriangleMeshShape* tree = mesh_->TriangleShape();
    if (scale == Vector3::one) {
        s.shape = tree;
    } else {
        // The scaled view shares the mesh's tree, so every copy of a prop reuses one tree.
        s.owned = std::make_unique<btScaledBvhTriangleMeshShape>(tree, ToBt(scale));
        s.shape = s.owned.get();
    }
    return s;
}

Collider::Shape MeshCollider::BuildHull(const Vector3& scale) const {
    const auto& v = mesh_->vertices();
    auto hull = std::make_unique<btConvexHullShape>(&v.front().x, static_cast<int>(v.size()), static_cast<int>(sizeof(Vector3)));
    // Keeps only the corners of the exact hull, so inner vertices cost nothing per contact.
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    hull->setLocalScaling(ToBt(scale));
    hull->initializePolyhedralFeatures();  // whole-face contacts, as for boxes
    Shape s;
    s.owned = std::move(hull);
    s.shape = s.owned.get();
    return s;
}

}  // namespace smk
