#pragma once
// Flat ground for the tests that need something to stand or drive on: a square of two triangles,
// front faces up, and an object whose mesh collider is that square of a chosen material.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsMesh.h"

namespace smk::test {

// A flat square `half` metres out each way at height `y`, front faces up.
inline std::shared_ptr<PhysicsMesh> FlatQuad(float half, float y = 0.0f) {
    std::vector<Vector3> v{{-half, y, -half}, {-half, y, half}, {half, y, half}, {half, y, -half}};
    return std::make_shared<PhysicsMesh>(std::move(v), std::vector<int>{0, 1, 2, 0, 2, 3});
}

// An object called `name` lying on that square (at height 0) with the surface `material`.
inline MeshCollider* FlatGround(Engine& engine, float half, std::shared_ptr<PhysicsMaterial> material,
                                const std::string& name = "Ground") {
    auto* col = engine.CreateObject(name)->AddComponent<MeshCollider>();
    col->SetSharedMesh(FlatQuad(half));
    col->SetSharedMaterial(std::move(material));
    return col;
}

}  // namespace smk::test
