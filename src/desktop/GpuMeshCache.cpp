/*
 * Keeps one set of GL buffers per engine mesh, keyed by its address. Get is the way in: it uploads
 * when the owner or the revision differs and otherwise answers from the map. An entry holds its
 * mesh weakly, so the cache keeps no mesh alive, and CollectUnused frees the buffers of those that
 * are gone. bytes_ has to follow each upload and removal, since the renderer acts on how far it
 * drops.
 */
#include "desktop/GpuMeshCache.h"

namespace smk {

namespace {
void Put(std::vector<float>& out, const Vector3& v) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}
}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, e] : entries_) Free(e);
}

void GpuMeshCache::Free(Entry& e) {
    if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
    if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
    if (e.gpu.ebo) glDeleteBuffers(1, &e.gpu.ebo);
    e.gpu = GpuMesh{};
}

void GpuMeshCache::DescribeVertexLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        // The offsets come out as 0, 12, 24 and 32 bytes in a stride of 48. Attribute numbers 0 to
        // 3 must match the shaders' inputs.
        offset += static_cast<size_t>(sizes[i]) * sizeof(float);
    }
}

const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertexCount() == 0 || mesh->triangleCount() == 0) return nullptr;
    // Entries keep their address as the map grows, so a returned pointer holds until its own entry
    // is erased.
    Entry& e = entries_[mesh.get()];
    // The same address may now hold a different mesh: upload whenever the owner changed too.
    if (e.source.lock() != mesh || e.gpu.revision != mesh->revision()) {
        // A draw-only mesh whose lists are gone cannot go up again; it had its upload already.
        if (mesh->dataReleased()) {
            bytes_ -= e.bytes;
            Free(e);
            entries_.erase(mesh.get());
            return nullptr;
        }
        e.source = mesh;
        Upload(*mesh, e);
        // The buffers now hold all the mesh has; its own lists would only be a second copy.
        mesh->ReleaseData();
    }
    return &e.gpu;
}

void GpuMeshCache::Upload(const Mesh& mesh, Entry& e) {
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // A list whose length differs from the positions is ignored as a whole: normals then point up,
    // uv is 0 and the colour is white.
    const bool hasN = nrm.size() == pos.size(), hasUv = uv.size() == pos.size(), hasC = col.size() == pos.size();
    std::vector<float> data;
    data.reserve(pos.size() * kFloatsPerVertex);
    for (size_t i = 0; i < pos.size(); ++i) {
        Put(data, pos[i]);
        Put(data, hasN ? nrm[i] : Vector3::up);
        data.push_back(hasUv ? uv[i].x : 0.0f);
        data.push_back(hasUv ? uv[i].y : 0.0f);
        const Color c = hasC ? col[i] : Color::white;
        data.insert(data.end(), {c.r, c.g, c.b, c.a});
    }
    std::vector<uint32_t> indices;
    e.gpu.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tri = mesh.GetTriangles(s);
        // The offset is where this submesh starts in the shared buffer: after a first one of 6
        // indices, the next starts at byte 24.
        e.gpu.submeshes.push_back({static_cast<GLsizei>(tri.size()), indices.size() * sizeof(uint32_t)});
        indices.insert(indices.end(), tri.begin(), tri.end());
    }
    if (!e.gpu.vao) glGenVertexArrays(1, &e.gpu.vao);
    if (!e.gpu.vbo) glGenBuffers(1, &e.gpu.vbo);
    if (!e.gpu.ebo) glGenBuffers(1, &e.gpu.ebo);
    // The vertex array records the index buffer and the attribute setup, so it must be bound
    // before both.
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    DescribeVertexLayout();
    glBindVertexArray(0);
    // The old size comes off before the new one goes on, so a repeated upload is not counted
    // twice.
    bytes_ -= e.bytes;
    e.bytes = data.size() * sizeof(float) + indices.size() * sizeof(uint32_t);
    bytes_ += e.bytes;
    e.gpu.revision = mesh.revision();
}

void GpuMeshCache::CollectUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            bytes_ -= it->second.bytes;
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace smk
