/*
 * Holds RGBA8 pixels in one row-by-row buffer, four bytes each, and reads and writes them as
 * colours or image files. SetPixel and Fill raise the revision so that a renderer can tell its
 * copy is old, while ReleasePixels leaves it alone and keeps the size.
 */
#include "engine/resources/Texture.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

namespace smk {

namespace {
constexpr int kChannels = 4;
// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128, and 2.0 becomes
// 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

// Negative sizes become zero, and a new picture is opaque white. pixels_ is sized from the clamped
// members, so it must stay declared after them.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * kChannels, 255) {}

// Coordinates outside the picture read the nearest edge pixel, whereas SetPixel ignores them.
Color Texture::GetPixel(int x, int y) const {
    if (pixels_.empty() || width_ == 0 || height_ == 0) return Color(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * kChannels];
    return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f);
}

bool Texture::ReleasePixels() {
    if (!drawOnly_ || released_) return false;
    std::vector<uint8_t>().swap(pixels_);  // swapped, not cleared, so the memory goes back
    released_ = true;
    return true;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * kChannels];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++revision_;
}

void Texture::Fill(const Color& c) {
    for (size_t i = 0; i + 3 < pixels_.size(); i += kChannels) {
        pixels_[i] = ToByte(c.r);
        pixels_[i + 1] = ToByte(c.g);
        pixels_[i + 2] = ToByte(c.b);
        pixels_[i + 3] = ToByte(c.a);
    }
    ++revision_;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Asking for kChannels makes stb expand any file to four channels, so the copy below exactly
    // fills the new buffer.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, kChannels);
    if (!data) return nullptr;
    auto tex = std::make_shared<Texture>(path, w, h);
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * kChannels, tex->pixels_.begin());
    stbi_image_free(data);
    return tex;
}

bool Texture::SavePng(const std::string& path) const {
    if (pixels_.empty()) return false;
    return stbi_write_png(path.c_str(), width_, height_, kChannels, pixels_.data(), width_ * kChannels) != 0;
}

CubeTexture::CubeTexture(std::string name, int size) : name_(std::move(name)), size_(size) {
    for (auto& f : faces_) f = Texture(name_, size, size);
}

}  // namespace smk
