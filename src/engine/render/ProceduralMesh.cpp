/*
 * Builds simple meshes by collecting vertices and triangle indices in a Builder and handing them
 * to a Mesh. Each shape adds its vertices, joins the returned indices into triangles and finishes
 * with Build. Throughout, a triangle a, b, c is wound so that Cross(b - a, c - a) points out of
 * the shape, and reordering the arguments of Tri or Quad would turn the face inside out. Vertices
 * are shared only where position, normal and uv all agree.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace smk::ProceduralMesh {

namespace {

// Gathers one mesh. v, n and uv run in parallel, one entry per vertex, and idx holds three entries
// per triangle.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    // Appends to all three arrays together so they stay the same length; the returned index is
    // what Tri and Quad take.
    uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    // a-b-c-d around the quad, wound so that Cross(b - a, c - a) faces out.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Moves the arrays into the mesh, so a Builder serves for one mesh only.
    Mesh Build(const char* name) {
        Mesh m(name);
        m.SetVertices(std::move(v));
        m.SetNormals(std::move(n));
        m.SetUVs(std::move(uv));
        m.SetTriangles(std::move(idx), 0);
        return m;
    }
};

// One box face: centre, half-axes r and u with Cross(u, r) along the outward normal.
void BoxFace(Builder& b, const Vector3& centre, const Vector3& r, const Vector3& u, const Vector3& normal) {
    // Going from a to bb runs along u and from a to c along r + u, so the winding normal is
    // Cross(u, r), the direction the caller must make outward.
    const uint32_t a = b.Add(centre - r - u, normal, {0, 0});
    const uint32_t bb = b.Add(centre - r + u, normal, {0, 1});
    const uint32_t c = b.Add(centre + r + u, normal, {1, 1});
    const uint32_t d = b.Add(centre + r - u, normal, {1, 0});
    b.Quad(a, bb, c, d);
}

}  // namespace

Mesh Box(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    Builder b;
    // Half-axes scaled by the half size. In each call below the last vector is the unit normal and
    // matches Cross(u, r): for the back face, Cross(Y, X) points along -Z.
    const Vector3 X = Vector3::right * h.x, Y = Vector3::up * h.y, Z = Vector3::forward * h.z;
    BoxFace(b, -Z, X, Y, Vector3::back);
    BoxFace(b, Z, -X, Y, Vector3::forward);
    BoxFace(b, X, Z, Y, Vector3::right);
    BoxFace(b, -X, -Z, Y, Vector3::left);
    BoxFace(b, Y, X, Z, Vector3::up);
    BoxFace(b, -Y, X, -Z, Vector3::down);
    return b.Build("Box");
}

Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, kMinRoundSegments);
    // At least two rings are needed: with one, the loop's first and last rows would coincide and
    // both triangles of every cell would be skipped.
    rings = std::max(rings, kMinSphereRings);
    Builder b;
    // One more vertex than segments per row, because the seam needs the same position twice, with
    // u = 0 and u = 1. Without the extra one the last segment would run the texture backwards.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i <= rings; ++i) {
        // theta runs from 0 at the top pole to PI at the bottom one, so row 0 is the top and gets
        // v = 1.
        const float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            b.Add(dir * radius, dir,
                  {static_cast<float>(j) / static_cast<float>(segments), 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            const uint32_t bb = a + 1, c = a + row + 1, d = a + row;
            // The pole rows would make zero-area triangles; keep only the real one.
            if (i != 0) b.Tri(a, bb, c);
            // In the last row c and d both lie on the bottom pole. With 16 segments and 8 rings
            // this leaves 16 * (8 * 2 - 2) = 224 triangles.
            if (i != rings - 1) b.Tri(a, c, d);
        }
    }
    return b.Build("Sphere");
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, kMinRoundSegments);
    Builder b;
    const float hy = height * 0.5f;
    for (int j = 0; j < segments; ++j) {
        const float u0 = static_cast<float>(j) / static_cast<float>(segments);
        const float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
        const Vector3 d0(std::cos(2 * Mathf::PI * u0), 0, std::sin(2 * Mathf::PI * u0));
        const Vector3 d1(std::cos(2 * Mathf::PI * u1), 0, std::sin(2 * Mathf::PI * u1));
        // The side uses radial normals so it shades as round, while the caps below add their own
        // vertices at the same rim positions with flat normals, which keeps the rim sharp. Each
        // segment adds 10 vertices and 4 triangles.
        const uint32_t a = b.Add(d0 * radius - Vector3::up * hy, d0, {u0, 0});
        const uint32_t t0 = b.Add(d0 * radius + Vector3::up * hy, d0, {u0, 1});
        const uint32_t t1 = b.Add(d1 * radius + Vector3::up * hy, d1, {u1, 1});
        const uint32_t a1 = b.Add(d1 * radius - Vector3::up * hy, d1, {u1, 0});
        b.Quad(a, t0, t1, a1);
        // Maps the unit circle into the texture square: direction (1, 0, 0) lands at (1, 0.5) and
        // the cap's centre at (0.5, 0.5).
        const Vector2 c0(0.5f + 0.5f * d0.x, 0.5f + 0.5f * d0.z), c1(0.5f + 0.5f * d1.x, 0.5f + 0.5f * d1.z);
        const uint32_t topC = b.Add(Vector3::up * hy, Vector3::up, {0.5f, 0.5f});
        const uint32_t top0 = b.Add(d0 * radius + Vector3::up * hy, Vector3::up, c0);
        const uint32_t top1 = b.Add(d1 * radius + Vector3::up * hy, Vector3::up, c1);
        // The rim order is reversed compared with the bottom cap, since the two face opposite
        // ways.
        b.Tri(topC, top1, top0);
        const uint32_t botC = b.Add(Vector3::down * hy, Vector3::down, {0.5f, 0.5f});
        const uint32_t bot0 = b.Add(d0 * radius - Vector3::up * hy, Vector3::down, c0);
        const uint32_t bot1 = b.Add(d1 * radius - Vector3::up * hy, Vector3::down, c1);
        b.Tri(botC, bot0, bot1);
    }
    return b.Build("Cylinder");
}

Mesh Plane(float width, float depth, int cellsX, int cellsZ) {
    // At least one cell each way, which also keeps the divisions below from dividing by zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    Builder b;
    for (int iz = 0; iz <= cellsZ; ++iz) {
        for (int ix = 0; ix <= cellsX; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(cellsX);
            const float t = static_cast<float>(iz) / static_cast<float>(cellsZ);
            b.Add({(u - 0.5f) * width, 0, (t - 0.5f) * depth}, Vector3::up, {u, t});
        }
    }
    const uint32_t row = static_cast<uint32_t>(cellsX + 1);
    for (int iz = 0; iz < cellsZ; ++iz) {
        for (int ix = 0; ix < cellsX; ++ix) {
            const uint32_t a = static_cast<uint32_t>(iz) * row + static_cast<uint32_t>(ix);
            // Goes along z first, then x, so the face points up. With cellsX = 2 a row has 3
            // vertices, and the second cell of the first row uses 1, 4, 5, 2.
            b.Quad(a, a + row, a + row + 1, a + 1);
        }
    }
    return b.Build("Plane");
}

}  // namespace smk::ProceduralMesh
