#pragma once
// An image: a size and, when it lives in memory, RGBA8 pixels (row 0 at the top). The desktop
// renderer uploads it; headless runs keep it as data that tests can read.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace smk {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear, Trilinear };

class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Writing pixels into a released picture makes it an ordinary one again (a whole buffer is due).
    std::vector<uint8_t>& mutablePixels() { ++revision_; released_ = false; return pixels_; }
    // Bumped on every pixel change so a renderer knows to upload again.
    uint64_t revision() const { return revision_; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);

    // A picture nothing reads back once it is made (a file's, a model's, the mini-map's) is
    // draw-only: a renderer that has it uploaded may let the pixels go, keeping the size. A
    // headless run has no such copy and never asks, so its pictures stay whole.
    void SetDrawOnly(bool on) { drawOnly_ = on; }
    bool drawOnly() const { return drawOnly_; }
    // Frees a draw-only picture's pixels (false, nothing freed, for any other). The revision stays,
    // so the uploaded copy is drawn on; pixel writes are ignored until a whole buffer is set.
    bool ReleasePixels();
    bool pixelsReleased() const { return released_; }

    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Trilinear;

    // Reads a PNG or JPEG file; null (and nothing thrown) when it cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // Writes RGBA8 pixels as PNG; false on failure.
    bool SavePng(const std::string& path) const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
    bool drawOnly_ = false;
    bool released_ = false;
};

// Six square faces in the order +x, -x, +y, -y, +z, -z.
class CubeTexture {
public:
    CubeTexture(std::string name, int size);
    const std::string& name() const { return name_; }
    int size() const { return size_; }
    Texture& face(int i) { return faces_[static_cast<size_t>(i)]; }
    const Texture& face(int i) const { return faces_[static_cast<size_t>(i)]; }

private:
    std::string name_;
    int size_;
    std::array<Texture, 6> faces_;
};

}  // namespace smk
