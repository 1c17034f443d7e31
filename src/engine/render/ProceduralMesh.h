#pragma once
// Builders for the low-poly shapes content assembles its cars, drivers and props from. Every
// shape is centred on the origin, has one submesh, normals, uvs, and faces wound outwards (see
// Mesh). Segment counts below the minimum are raised to it.
#include "engine/render/Mesh.h"

namespace smk::ProceduralMesh {

inline constexpr int kMinRoundSegments = 3;
inline constexpr int kMinSphereRings = 2;
inline constexpr int kDefaultRoundSegments = 16;
inline constexpr int kDefaultSphereRings = 8;

// A box of the given size; each face has its own four vertices so edges stay sharp.
Mesh Box(const Vector3& size = Vector3::one);
// A UV sphere: `segments` around the y axis, `rings` from pole to pole.
Mesh Sphere(float radius = 0.5f, int segments = kDefaultRoundSegments, int rings = kDefaultSphereRings);
// A cylinder along y with closed caps (a wheel once turned on its side).
Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = kDefaultRoundSegments);
// A flat grid in the xz plane facing up, `cellsX` by `cellsZ` quads.
Mesh Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1, int cellsZ = 1);

}  // namespace smk::ProceduralMesh
