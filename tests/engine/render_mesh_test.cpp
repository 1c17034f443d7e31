// Procedural meshes: outward faces, bounds, submeshes and combining parts.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"

namespace smk {
namespace {

// Every triangle must face away from the shape's centre and agree with its vertex normals.
void ExpectOutwardFaces(const Mesh& m, const std::string& what) {
    // Works only for convex shapes centred on the origin, since it takes the direction from the
    // origin to a triangle as "outwards". Meshes built from several parts need a check against
    // each part's own centre.
    const auto& v = m.vertices();
    const auto& n = m.normals();
    // Normals and texture coordinates must match the vertices one to one before the loop indexes
    // them. A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(n.size(), v.size()) << what;
    ASSERT_EQ(m.uv().size(), v.size()) << what;
    const auto tris = m.triangles();
    ASSERT_FALSE(tris.empty()) << what;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vector3 a = v[tris[t]], b = v[tris[t + 1]], c = v[tris[t + 2]];
        // The order of the three corners sets the direction of this product, and its length is
        // twice the area, so zero length means a collapsed triangle.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        ASSERT_GT(face.Magnitude(), 0.0f) << what << " triangle " << t / 3 << " has no area";
        const Vector3 centroid = (a + b + c) / 3.0f;
        EXPECT_GT(Vector3::Dot(face, centroid), 0.0f) << what << " triangle " << t / 3 << " faces inwards";
        // Checks the first corner's normal only; it may differ from the face on a round shape but
        // must lie on the same side.
        EXPECT_GT(Vector3::Dot(face, n[tris[t]]), 0.0f) << what << " triangle " << t / 3 << " disagrees with its normal";
    }
}

TEST(ProceduralMesh, ShapesFaceOutwardsAndFitTheirSize) {
    struct Case { std::string name; Mesh mesh; Vector3 size; };
    // Radii become diameters in the expected size: 0.5 gives 1 and 0.4 gives 0.8. The segment
    // counts 12 and 8 divide by four, so corners can fall on both x and z and reach the full
    // width.
    const Case cases[] = {
        {"box", ProceduralMesh::Box({2, 1, 4}), {2, 1, 4}},
        {"sphere", ProceduralMesh::Sphere(0.5f, 12, 6), {1, 1, 1}},
        {"cylinder", ProceduralMesh::Cylinder(0.4f, 0.3f, 8), {0.8f, 0.3f, 0.8f}},
    };
    for (const Case& c : cases) {
        ExpectOutwardFaces(c.mesh, c.name);
        EXPECT_NEAR(c.mesh.bounds().size().x, c.size.x, 1e-4f) << c.name;
        EXPECT_NEAR(c.mesh.bounds().size().y, c.size.y, 1e-4f) << c.name;
        EXPECT_NEAR(c.mesh.bounds().size().z, c.size.z, 1e-4f) << c.name;
        EXPECT_NEAR(c.mesh.bounds().center.Magnitude(), 0.0f, 1e-4f) << c.name;
    }
}

TEST(ProceduralMesh, TooFewSegmentsAreRaisedToTheMinimum) {
    const Mesh sphere = ProceduralMesh::Sphere(1.0f, 1, 1);
    ExpectOutwardFaces(sphere, "low sphere");
    // A grid with one extra column and one extra row: the seam and the poles repeat their
    // positions, so n segments need n + 1 vertices per ring.
    EXPECT_EQ(sphere.vertexCount(), (ProceduralMesh::kMinRoundSegments + 1) * (ProceduralMesh::kMinSphereRings + 1));
    const Mesh cylinder = ProceduralMesh::Cylinder(1.0f, 1.0f, 0);
    ExpectOutwardFaces(cylinder, "low cylinder");
    // Four triangles per segment: two for the side and one in each of the two caps.
    EXPECT_EQ(cylinder.triangleCount(), ProceduralMesh::kMinRoundSegments * 4);
}

TEST(ProceduralMesh, PlaneFacesUpWithOneQuadPerCell) {
    const Mesh plane = ProceduralMesh::Plane(10, 20, 4, 2);
    // Neighbouring cells share their corners, so 4 by 2 cells need 5 by 3 vertices, and two
    // triangles per cell make 16.
    EXPECT_EQ(plane.vertexCount(), 5 * 3);
    EXPECT_EQ(plane.triangleCount(), 4 * 2 * 2);
    const auto tris = plane.triangles();
    for (size_t t = 0; t < tris.size(); t += 3) {
        const auto& v = plane.vertices();
        const Vector3 face = Vector3::Cross(v[tris[t + 1]] - v[tris[t]], v[tris[t + 2]] - v[tris[t]]);
        EXPECT_GT(face.y, 0.0f);
    }
    EXPECT_NEAR(plane.bounds().size().z, 20.0f, 1e-4f);
}

TEST(Mesh, AppendPosesPartsIntoSubmeshesAndKeepsFacesOutward) {
    Mesh car("Car");
    // Half a unit high and centred at 0.5, the body spans 0.25 to 0.75 in y, so the lowest point
    // of the car comes from the wheels.
    car.Append(ProceduralMesh::Box({2, 0.5f, 4}), {0, 0.5f, 0});
    const Mesh wheel = ProceduralMesh::Cylinder(0.35f, 0.25f, 8);
    // Turns the cylinder's axis from y to x, so its height of 0.25 becomes the width of the wheel.
    const Quaternion onSide = Quaternion::Euler(0, 0, 90);
    car.Append(wheel, {1, 0.35f, 1.4f}, onSide, Vector3::one, 1);
    car.Append(wheel, {-1, 0.35f, 1.4f}, onSide, {1, -1, 1}, 1);  // mirrored for the left side
    EXPECT_EQ(car.subMeshCount(), 2);
    EXPECT_EQ(car.GetTriangles(0).size(), ProceduralMesh::Box().triangles().size());
    EXPECT_EQ(car.GetTriangles(1).size(), 2 * wheel.triangles().size());
    EXPECT_EQ(car.normals().size(), car.vertices().size());
    // The right wheel sticks out furthest, at 1 + 0.25 / 2 = 1.125, against 1 for the body. Below,
    // 0.35 - 0.35 puts the tyres at y = 0.
    EXPECT_NEAR(car.bounds().max().x, 1.125f, 1e-4f);
    EXPECT_NEAR(car.bounds().min().y, 0.0f, 1e-4f);
    // Faces of the mirrored wheel still point away from that wheel's centre.
    const auto& v = car.vertices();
    const auto& tris = car.GetTriangles(1);
    const Vector3 hub(-1, 0.35f, 1.4f);
    // Parts are appended in order, so the second half of this submesh is the mirrored wheel. A
    // negative scale reverses the corner order, and unless Append turns it back these faces would
    // point inwards.
    for (size_t t = tris.size() / 2; t < tris.size(); t += 3) {
        const Vector3 a = v[tris[t]], b = v[tris[t + 1]], c = v[tris[t + 2]];
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) / 3.0f - hub), 0.0f);
    }
}

TEST(Mesh, RefusesIndicesOutsideItsVertices) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    // Index 3 is one past the last of three vertices, and two indices make no whole triangle. Both
    // calls are refused, and the earlier triangle stays.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_EQ(m.triangleCount(), 1);
    m.RecalculateNormals();
    // The edges (0, 1, 0) and (1, 1, 0) have the cross product (0, 0, -1).
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-5f) << "clockwise seen from -z faces -z";
}

}  // namespace
}  // namespace smk
