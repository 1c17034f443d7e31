#pragma once
// Meshes on the GPU: each engine mesh is uploaded the first time it is drawn and again whenever
// its revision changes; meshes nothing holds any more are freed at the end of a frame.
// Vertices are interleaved position, normal, uv and colour; every submesh is a range of one
// shared index buffer. A draw-only mesh gives up its own lists once they are uploaded (the
// buffers are the only copy then), so the map's merged batches are not held twice.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/GlApi.h"

#include "engine/render/Mesh.h"

namespace smk {

struct GpuMesh {
    struct Range {
        GLsizei count = 0;
        size_t offsetBytes = 0;
    };
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    std::vector<Range> submeshes;
    uint64_t revision = 0;
};

class GpuMeshCache {
public:
    // Floats per vertex: position 3, normal 3, uv 2, colour 4.
    static constexpr int kFloatsPerVertex = 12;

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The uploaded mesh, or null for one with nothing to draw.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    void CollectUnused();
    int size() const { return static_cast<int>(entries_.size()); }
    size_t uploadedBytes() const { return bytes_; }

    // Sets up the vertex layout of the bound VAO for the bound vertex buffer.
    static void DescribeVertexLayout();

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
        size_t bytes = 0;
    };
    void Upload(const Mesh& mesh, Entry& e);
    static void Free(Entry& e);

    std::unordered_map<const Mesh*, Entry> entries_;
    size_t bytes_ = 0;
};

}  // namespace smk
