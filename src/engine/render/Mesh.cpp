/*
 * Edits, combines and releases triangle geometry while keeping its lists consistent with each
 * other. Setters and builders end in Touch, which raises the revision so a renderer knows to
 * upload again, and which also ends the released state. ReleaseData leaves the revision alone,
 * since what is drawn has not changed. Vertices go in before triangles, because indices are
 * checked against the vertices present at that moment.
 */
#include "engine/render/Mesh.h"

namespace smk {

namespace {
// GetTriangles returns a reference, so its answer for a submesh that does not exist needs static
// lifetime.
const std::vector<uint32_t> kNoIndices;
}

void Mesh::Touch() {
    // A released mesh that is set again starts from empty lists, not from its old counts.
    released_ = false;
    ++revision_;
}

bool Mesh::ReleaseData() {
    if (!drawOnly_ || released_) return false;
    // Both counts are taken while the lists are still full; once released_ is set, the accessors
    // answer from these fields.
    releasedVertices_ = vertexCount();
    releasedTriangles_ = triangleCount();
    // Swapping with empty lists gives the memory back; clear() would keep the capacity.
    std::vector<Vector3>().swap(vertices_);
    std::vector<Vector3>().swap(normals_);
    std::vector<Vector2>().swap(uv_);
    std::vector<Color>().swap(colors_);
    // Only the index lists are emptied. The submesh entries stay, so subMeshCount() is unchanged.
    for (auto& sub : submeshes_) std::vector<uint32_t>().swap(sub);
    released_ = true;
    return true;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    const size_t n = vertices_.size();
    // These channels hold one entry per vertex: 4 normals survive a new list of 4 vertices, but a
    // list of 5 drops them.
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    // With 3 vertices, a single index of 3 empties its whole submesh. The slot itself stays, so
    // later submeshes keep their material slots.
    for (auto& sub : submeshes_)
        for (uint32_t i : sub)
            if (i >= n) {
                sub.clear();
                break;
            }
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Touch();
}

// All checks run before anything is stored, so a refused list leaves the mesh and its revision
// untouched. An empty list passes and empties the submesh.
bool Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0 || indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= vertices_.size()) return false;
    if (static_cast<size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
    Touch();
    return true;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes_.size()) return kNoIndices;
    return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    for (auto& sub : submeshes_) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

int Mesh::triangleCount() const {
    if (released_) return releasedTriangles_;
    size_t n = 0;
    for (auto& sub : submeshes_) n += sub.size();
    return static_cast<int>(n / 3);
}

void Mesh::RecalculateBounds() {
    if (released_) return;  // the lists are gone; the bounds from before still hold
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts as a zero-size box at the first vertex, so the origin is not pulled in for a mesh
    // that lies away from it.
    Bounds b(vertices_.front(), Vector3::zero);
    for (const Vector3& v : vertices_) b.Encapsulate(v);
    bounds_ = b;
}

void Mesh::RecalculateNormals() {
    if (released_) return;  // nothing to work from, and the drawn copy keeps its normals
    std::vector<Vector3> n(vertices_.size(), Vector3::zero);
    for (auto& sub : submeshes_) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3& a = vertices_[sub[t]];
            // Left unnormalised on purpose of weighting: its length is twice the triangle's area,
            // so larger faces pull the vertex normal harder.
            const Vector3 face = Vector3::Cross(vertices_[sub[t + 1]] - a, vertices_[sub[t + 2]] - a);
            n[sub[t]] += face;
            n[sub[t + 1]] += face;
            n[sub[t + 2]] += face;
        }
    }
    for (auto& v : n) v = v.Normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    submeshes_.clear();
    bounds_ = Bounds();
    Touch();
}

void Mesh::Append(const Mesh& part, const Vector3& offset, const Quaternion& rotation, const Vector3& scale,
                  int submesh) {
    // Appending a mesh to itself would grow vertices_ while the loop below walks it, invalidating
    // the iterators.
    if (submesh < 0 || &part == this) return;
    // Read before the part's vertices go in. With 8 vertices already here, the part's index 2
    // becomes 10.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    // An empty mesh counts as having each channel, so the first part decides which ones exist.
    // These flags must be read before positions are added, or the mesh would no longer look empty.
    const bool hadNormals = !normals_.empty() || vertices_.empty();
    const bool hadUVs = !uv_.empty() || vertices_.empty();
    const bool hadColors = !colors_.empty() || vertices_.empty();
    for (const Vector3& v : part.vertices_) vertices_.push_back(rotation * Vector3::Scale(v, scale) + offset);
    // A channel is kept only when both the mesh so far and the part have it.
    if (hadNormals && part.normals_.size() == part.vertices_.size()) {
        // Non-uniform scale bends normals by the inverse scale.
        const Vector3 inv(scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0);
        // With scale (2, 1, 1), a normal along (1, 1, 0) becomes (0.5, 1, 0) before rotation and
        // normalising.
        for (const Vector3& n : part.normals_) normals_.push_back((rotation * Vector3::Scale(n, inv)).Normalized());
    } else {
        normals_.clear();
    }
    if (hadUVs && part.uv_.size() == part.vertices_.size()) uv_.insert(uv_.end(), part.uv_.begin(), part.uv_.end());
    else uv_.clear();
    if (hadColors && part.colors_.size() == part.vertices_.size())
        colors_.insert(colors_.end(), part.colors_.begin(), part.colors_.end());
    else colors_.clear();
    if (static_cast<size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    auto& dst = submeshes_[static_cast<size_t>(submesh)];
    // A mirroring scale turns the faces inside out unless the winding is swapped back.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    for (auto& sub : part.submeshes_) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            // The part's submeshes all merge into the one target submesh. Under scale (-1, 1, 1),
            // triangle 0, 1, 2 goes in as 0, 2, 1.
            dst.push_back(base + sub[t]);
            dst.push_back(base + sub[mirrored ? t + 2 : t + 1]);
            dst.push_back(base + sub[mirrored ? t + 1 : t + 2]);
        }
    }
    RecalculateBounds();
    Touch();
}

}  // namespace smk
