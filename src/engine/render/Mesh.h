#pragma once
// Triangle geometry: vertex positions with optional normals, uvs and colours, and one index list
// per submesh (a submesh draws with the renderer's material of the same slot). Triangles are
// wound so that Cross(b - a, c - a) points out of the front face, which is clockwise when seen
// from the front in our left-handed world. The desktop renderer uploads a mesh again whenever
// its revision changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace smk {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return released_ ? releasedVertices_ : static_cast<int>(vertices_.size()); }

    // Setting the vertices keeps the other channels only when their length still matches.
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Grows or shrinks the submesh list; new submeshes are empty.
    void SetSubMeshCount(int count);
    // Indices of one submesh (three per triangle). An index list with an index outside the
    // vertices or a length that is not a multiple of three is refused (returns false).
    bool SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    // Every submesh's indices, one after the other.
    std::vector<uint32_t> triangles() const;
    int triangleCount() const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void RecalculateNormals();
    void Clear();

    // Adds `part` posed by scale, then rotation, then offset, into submesh `submesh` (which is
    // made when missing), so content can build a car body from boxes and cylinders.
    void Append(const Mesh& part, const Vector3& offset = Vector3::zero,
                const Quaternion& rotation = Quaternion::identity, const Vector3& scale = Vector3::one,
                int submesh = 0);

    uint64_t revision() const { return revision_; }

    // Content that never reads a mesh back once it is built (the map's merged batches) marks it
    // draw-only; a renderer that keeps its own copy of the geometry may then let the lists go.
    // A headless run has no such copy and never asks, so its meshes stay whole.
    void SetDrawOnly(bool on) { drawOnly_ = on; }
    bool drawOnly() const { return drawOnly_; }
    // Frees the vertex and index lists of a draw-only mesh (false, nothing freed, for any other).
    // Its counts, bounds and revision stay as they were, so culling and figures do not change;
    // setting any list again makes it an ordinary mesh built anew from what is set.
    bool ReleaseData();
    bool dataReleased() const { return released_; }

private:
    void Touch();

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
    uint64_t revision_ = 1;
    bool drawOnly_ = false;
    bool released_ = false;
    int releasedVertices_ = 0;
    int releasedTriangles_ = 0;
};

}  // namespace smk
