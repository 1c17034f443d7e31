#include "hud/MiniMapRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/resources/Texture.h"

namespace smk {

namespace {
// Samples per pixel side: 3×3 smooths the edges of thin roads.
constexpr int kSamples = 3;

Color Mix(const Color& under, const Color& over, float share) {
    return Color(under.r + (over.r - under.r) * share, under.g + (over.g - under.g) * share,
                 under.b + (over.b - under.b) * share, 1.0f);
}
}  // namespace

MiniMapRaster::MiniMapRaster(const Rect& world, int pixels) : world_(world), pixels_(std::max(1, pixels)) {}

void MiniMapRaster::AddStrip(const Vector2& a, const Vector2& b, float width, const Color& color) {
    const Vector2 d(b.x - a.x, b.y - a.y);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0.0f) return;
    // Yaw is measured from north (+z) towards east (+x), as the world's headings are.
    const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
    shapes_.push_back({Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f), Vector2(width * 0.5f, len * 0.5f), yaw, color});
}

void MiniMapRaster::PaintShape(Texture& px, const Shape& s) const {
    const float mPerPx = world_.width / static_cast<float>(pixels_);
    const float rad = s.yawDegrees * Mathf::Deg2Rad;
    const float c = std::cos(rad), sn = std::sin(rad);
    // Axis-aligned reach of the turned rectangle, for the pixels worth looking at.
    const float rx = std::fabs(c) * s.halfSize.x + std::fabs(sn) * s.halfSize.y;
    const float rz = std::fabs(sn) * s.halfSize.x + std::fabs(c) * s.halfSize.y;
    const int x0 = std::max(0, static_cast<int>((s.center.x - rx - world_.x) / mPerPx));
    const int x1 = std::min(pixels_ - 1, static_cast<int>((s.center.x + rx - world_.x) / mPerPx) + 1);
    const float zTop = world_.y + world_.height;
    const int y0 = std::max(0, static_cast<int>((zTop - (s.center.y + rz)) / mPerPx));
    const int y1 = std::min(pixels_ - 1, static_cast<int>((zTop - (s.center.y - rz)) / mPerPx) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float wx = world_.x + (x + (sx + 0.5f) / kSamples) * mPerPx - s.center.x;
                    const float wz = zTop - (y + (sy + 0.5f) / kSamples) * mPerPx - s.center.y;
                    // Into the shape's own axes: across (x) and along its heading (z).
                    const float across = wx * c - wz * sn;
                    const float along = wx * sn + wz * c;
                    if (std::fabs(across) <= s.halfSize.x && std::fabs(along) <= s.halfSize.y) ++inside;
                }
            if (!inside) continue;
            px.SetPixel(x, y, Mix(px.GetPixel(x, y), s.color, s.color.a * static_cast<float>(inside) / (kSamples * kSamples)));
        }
}

std::shared_ptr<Texture> MiniMapRaster::Paint(const std::string& name, const Color& ground) const {
    // Painted straight into the picture: no second full-size buffer is made for each drive.
    auto t = std::make_shared<Texture>(name, pixels_, pixels_);
    for (int y = 0; y < pixels_; ++y)
        for (int x = 0; x < pixels_; ++x) t->SetPixel(x, y, ground);
    for (const Shape& s : shapes_) PaintShape(*t, s);
    t->wrap = TextureWrap::Clamp;
    // Finished here: from now on only the renderer reads it, so its upload may be the only copy.
    t->SetDrawOnly(true);
    return t;
}

}  // namespace smk
