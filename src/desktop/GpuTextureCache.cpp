/*
 * Maps engine textures and cube maps to GL texture names. Get and GetCube upload when the owner or
 * a revision has changed; Adopt and AdoptCube enter a picture made elsewhere on the GPU, which the
 * cache hands out but does not delete. Entries hold their source weakly, so CollectUnused can drop
 * those nobody keeps. The mip limit and the trilinear switch act at upload and again on existing
 * 2D textures when they change; cube maps follow neither.
 */
#include "desktop/GpuTextureCache.h"

#include <algorithm>
#include <vector>

namespace smk {

namespace {
constexpr int kBytesPerPixel = 4;
// Mip chains add a third to a picture's memory.
constexpr size_t kMipOverheadNumerator = 4;
constexpr size_t kMipOverheadDenominator = 3;

int LevelCount(int w, int h) {
    int levels = 1;
    // Halving rounds down as GL does: 256x64 gives 9 levels, and 5x3 gives 3 (5x3, 2x1, 1x1).
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++levels;
    }
    return levels;
}

// Without trilinear blending a trilinear texture reads its nearest mip level alone: half the
// texel reads, at the price of a seam where the level changes.
GLint MinFilter(TextureFilter f, bool trilinear) {
    switch (f) {
        case TextureFilter::Point: return GL_NEAREST_MIPMAP_NEAREST;
        case TextureFilter::Bilinear: return GL_LINEAR_MIPMAP_NEAREST;
        case TextureFilter::Trilinear: return trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    }
    return GL_LINEAR_MIPMAP_LINEAR;
}

// Engine rows run from the top, while GL takes the first row as the bottom one: with height 4, row
// 0 lands in row 3.
std::vector<uint8_t> Flipped(const Texture& t) {
    const size_t row = static_cast<size_t>(t.width()) * kBytesPerPixel;
    std::vector<uint8_t> out(t.pixels().size());
    for (int y = 0; y < t.height(); ++y)
        std::copy_n(t.pixels().begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(t.height() - 1 - y) * row));
    return out;
}
}  // namespace

GpuTextureCache::GpuTextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &whiteCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, whiteCube_);
    // A cube map is complete only when all six faces have an image of the same size.
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuTextureCache::~GpuTextureCache() {
    for (auto& [k, e] : textures_) Release(e);
    for (auto& [k, e] : cubes_) Release(e);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &whiteCube_);
}

void GpuTextureCache::Release(Entry& e) {
    // An adopted name belongs to whoever made it, so for those only the entry's own record is
    // cleared.
    if (e.owned && e.id) glDeleteTextures(1, &e.id);
    bytes_ -= e.bytes;
    e.id = 0;
    e.bytes = 0;
}

std::array<uint64_t, 6> GpuTextureCache::Revisions(const CubeTexture& c) {
    std::array<uint64_t, 6> r{};
    for (int f = 0; f < 6; ++f) r[static_cast<size_t>(f)] = c.face(f).revision();
    return r;
}

GLuint GpuTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    Entry& e = textures_[texture.get()];
    // The key is an address, which a new texture can get after an old one has died; comparing
    // owners catches that. Only then is the old picture released, while a mere revision change
    // uploads again into the same GL name.
    const bool sameOwner = e.source.lock() == std::static_pointer_cast<const void>(texture);
    if (sameOwner && e.revisions[0] == texture->revision() && e.id) return e.id;
    if (!sameOwner) Release(e);
    e.source = texture;
    // Without pixels there is nothing to upload and the caller gets 0.
    if (!texture->hasPixels() || texture->width() == 0 || texture->height() == 0) return 0;
    Upload2D(*texture, e);
    // The GL texture now holds the whole picture; a draw-only one's own pixels would be a second copy.
    texture->ReleasePixels();
    return e.id;
}

void GpuTextureCache::Upload2D(const Texture& t, Entry& e) {
    if (!e.owned) e.id = 0;  // an adopted picture was overwritten by the engine: it gets its own texture now
    e.owned = true;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    const std::vector<uint8_t> rows = Flipped(t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.filter = t.filter;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(t.filter, trilinear_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    e.levels = LevelCount(t.width(), t.height());
    ApplyMipLimit(e);
    bytes_ -= e.bytes;
    // This must be counted before Get lets the pixels go. A 64x64 picture is 16384 bytes, or 21845
    // with its mip levels.
    e.bytes = t.pixels().size() * kMipOverheadNumerator / kMipOverheadDenominator;
    bytes_ += e.bytes;
    e.revisions[0] = t.revision();
}

GLuint GpuTextureCache::GetCube(const std::shared_ptr<CubeTexture>& cube) {
    if (!cube || cube->size() <= 0) return 0;
    Entry& e = cubes_[cube.get()];
    const bool sameOwner = e.source.lock() == std::static_pointer_cast<const void>(cube);
    // One changed face is enough to upload all six again.
    if (sameOwner && e.revisions == Revisions(*cube) && e.id) return e.id;
    if (!sameOwner) Release(e);
    e.source = cube;
    UploadCube(*cube, e);
    return e.id;
}

void GpuTextureCache::UploadCube(const CubeTexture& c, Entry& e) {
    if (!e.owned) e.id = 0;
    e.owned = true;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Grey fills in for a face that has no pixels or the wrong size, so the cube stays complete.
    // Faces go up in their stored row order, unlike the 2D pictures.
    std::vector<uint8_t> grey(static_cast<size_t>(c.size()) * static_cast<size_t>(c.size()) * kBytesPerPixel, 128);
    for (int f = 0; f < 6; ++f) {
        const Texture& face = c.face(f);
        const bool usable = face.hasPixels() && face.width() == c.size() && face.height() == c.size();
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, c.size(), c.size(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, usable ? face.pixels().data() : grey.data());
    }
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    bytes_ -= e.bytes;
    // Each face counts in full, grey or not: size 16 gives 1024 * 6 * 4 / 3 = 8192 bytes.
    e.bytes = grey.size() * 6 * kMipOverheadNumerator / kMipOverheadDenominator;
    bytes_ += e.bytes;
    e.revisions = Revisions(c);
}

void GpuTextureCache::Adopt(const std::shared_ptr<Texture>& texture, GLuint id) {
    if (!texture) return;
    Entry& e = textures_[texture.get()];
    // A different id replaces the entry's old picture, which is deleted if the cache made it. The
    // revision noted below makes Get return this id until the engine changes the texture; Upload2D
    // then gives it a GL texture of its own.
    if (e.id != id) Release(e);
    e.source = texture;
    e.id = id;
    e.owned = false;
    e.revisions[0] = texture->revision();
}

void GpuTextureCache::AdoptCube(const std::shared_ptr<CubeTexture>& cube, GLuint id) {
    if (!cube) return;
    Entry& e = cubes_[cube.get()];
    if (e.id != id) Release(e);
    e.source = cube;
    e.id = id;
    e.owned = false;
    e.revisions = Revisions(*cube);
}

void GpuTextureCache::ApplyMipLimit(const Entry& e) const {
    // Works on the bound texture. Sampling starts at this level, so a limit of 1 reads a 1024
    // picture at 512. The clamp stops at the last level: a 4x4 picture has 3, so a limit of 5 uses
    // level 2. The larger levels stay on the GPU, so lowering the limit needs no upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::clamp(mipLimit_, 0, e.levels - 1));
}

void GpuTextureCache::SetMipLimit(int levels) {
    levels = std::max(0, levels);
    if (levels == mipLimit_) return;
    mipLimit_ = levels;
    for (auto& [k, e] : textures_) {
        // Adopted pictures are sampled as their maker set them up, so they are left alone.
        if (!e.owned || !e.id) continue;
        glBindTexture(GL_TEXTURE_2D, e.id);
        ApplyMipLimit(e);
    }
}

void GpuTextureCache::SetTrilinear(bool on) {
    if (on == trilinear_) return;
    trilinear_ = on;
    for (auto& [k, e] : textures_) {
        // Only the trilinear filter depends on this switch.
        if (!e.owned || !e.id || e.filter != TextureFilter::Trilinear) continue;
        glBindTexture(GL_TEXTURE_2D, e.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(e.filter, trilinear_));
    }
}

GLint GpuTextureCache::MinFilterOf(GLuint id) const {
    // Walks the whole table. The 0 at the end is no GL filter; it says that no 2D texture uploaded
    // here has this id.
    for (const auto& [k, e] : textures_)
        if (e.id == id && e.owned) return MinFilter(e.filter, trilinear_);
    return 0;
}

void GpuTextureCache::CollectUnused() {
    for (auto* table : {&textures_, &cubes_}) {
        for (auto it = table->begin(); it != table->end();) {
            if (it->second.source.expired()) {
                // Release comes before the erase, which alone would leak the GL name and leave
                // bytes_ too high.
                Release(it->second);
                it = table->erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace smk
