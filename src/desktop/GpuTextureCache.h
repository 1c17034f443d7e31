#pragma once
// Textures on the GPU, uploaded on first use and again when their revision changes. 2D pictures
// are turned over on the way up (the engine keeps row 0 at the top, GL at the bottom), so a uv of
// (0, 0) is the picture's bottom-left corner as content expects. Cube faces go up as they are:
// GL's cube layout already matches the left-handed world seen from inside.
//
// Pictures the renderer itself draws (camera targets, reflection probes) are adopted: their GL
// texture is used as it is until the engine writes new pixels into them.
//
// The mip limit is the graphics settings' texture quality: every mip-mapped texture starts at
// that level, so limit 1 draws all textures at half size.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>


#include "desktop/GlApi.h"
#include "engine/resources/Texture.h"

namespace smk {

class GpuTextureCache {
public:
    GpuTextureCache();
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // 0 for a null texture or one without pixels.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint GetCube(const std::shared_ptr<CubeTexture>& cube);
    // The renderer drew this picture into `id` itself; `id` stays the caller's to free.
    void Adopt(const std::shared_ptr<Texture>& texture, GLuint id);
    void AdoptCube(const std::shared_ptr<CubeTexture>& cube, GLuint id);

    GLuint white() const { return white_; }
    GLuint whiteCube() const { return whiteCube_; }

    int mipLimit() const { return mipLimit_; }
    void SetMipLimit(int levels);
    // Off: trilinear textures blend no mip levels (bilinear from the nearest one).
    bool trilinear() const { return trilinear_; }
    void SetTrilinear(bool on);
    // The minifying filter an uploaded texture now has (0 for one this cache does not own).
    GLint MinFilterOf(GLuint id) const;
    void CollectUnused();
    int size() const { return static_cast<int>(textures_.size() + cubes_.size()); }
    size_t uploadedBytes() const { return bytes_; }

private:
    struct Entry {
        std::weak_ptr<const void> source;
        GLuint id = 0;
        bool owned = true;
        std::array<uint64_t, 6> revisions{};
        int levels = 1;
        size_t bytes = 0;
        TextureFilter filter = TextureFilter::Trilinear;
    };
    void Upload2D(const Texture& t, Entry& e);
    void UploadCube(const CubeTexture& c, Entry& e);
    void ApplyMipLimit(const Entry& e) const;
    void Release(Entry& e);
    static std::array<uint64_t, 6> Revisions(const CubeTexture& c);

    std::unordered_map<const void*, Entry> textures_;
    std::unordered_map<const void*, Entry> cubes_;
    GLuint white_ = 0;
    GLuint whiteCube_ = 0;
    int mipLimit_ = 0;
    bool trilinear_ = true;
    size_t bytes_ = 0;
};

}  // namespace smk
