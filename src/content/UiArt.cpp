/*
 * Paints three small textures pixel by pixel: a rimmed disc, a framed gradient tile and a shade
 * that fades out from one corner. Each call makes a new texture under the given name and shares it
 * with the caller; nothing is cached here. The disc and the shade get their shape from alpha, so
 * they need blending when drawn.
 */
#include "content/UiArt.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/resources/Texture.h"

namespace smk::UiArt {

namespace {
constexpr int kDiscSize = 48;
constexpr float kRimFrom = 0.78f;
constexpr int kTileWidth = 64;
constexpr int kTileHeight = 96;
constexpr Color kTileTop{0.25f, 0.28f, 0.36f, 0.96f};
constexpr Color kTileBottom{0.09f, 0.1f, 0.14f, 0.96f};
constexpr int kShadeWidth = 64;
constexpr int kShadeHeight = 32;
constexpr Color kTileEdge{0.55f, 0.6f, 0.7f, 1.0f};
}  // namespace

std::shared_ptr<Texture> Disc(const std::string& name, const Color& fill, const Color& rim) {
    auto t = std::make_shared<Texture>(name, kDiscSize, kDiscSize);
    const float half = kDiscSize / 2.0f;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            // Measured from the pixel's centre, so the disc is symmetric: columns 0 and 47 lie at
            // -23.5 and 23.5.
            const float dx = x - half + 0.5f, dy = y - half + 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) / half;
            // One pixel of soft edge, so the disc does not look cut out.
            const float cover = Mathf::Clamp01((1.0f - r) * half);
            Color c = r > kRimFrom ? rim : fill;
            c.a *= cover;
            t->SetPixel(x, y, c);
        }
    return t;
}

std::shared_ptr<Texture> TileFace(const std::string& name) {
    auto t = std::make_shared<Texture>(name, kTileWidth, kTileHeight);
    for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x) {
            const bool edge = x == 0 || y == 0 || x == kTileWidth - 1 || y == kTileHeight - 1;
            // Dividing by the height minus one makes the last row exactly 1.
            const float up = static_cast<float>(y) / (kTileHeight - 1);
            t->SetPixel(x, y, edge ? kTileEdge : Color::Lerp(kTileBottom, kTileTop, up));
        }
    return t;
}

std::shared_ptr<Texture> CornerShade(const std::string& name, const Color& colour) {
    auto t = std::make_shared<Texture>(name, kShadeWidth, kShadeHeight);
    for (int y = 0; y < kShadeHeight; ++y)
        for (int x = 0; x < kShadeWidth; ++x) {
            // Row 0 is the picture's top: the darkest row.
            const float across = 1.0f - static_cast<float>(x) / (kShadeWidth - 1);
            const float down = 1.0f - static_cast<float>(y) / (kShadeHeight - 1);
            Color c = colour;
            // The factor 1.6 keeps full strength until a share falls below 0.625, so columns 0 to
            // 23 and rows 0 to 11 have the colour's whole alpha. The last column and row reach
            // zero, which hides the picture's border.
            c.a *= Mathf::Clamp01(across * 1.6f) * Mathf::Clamp01(down * 1.6f);
            t->SetPixel(x, y, c);
        }
    return t;
}

}  // namespace smk::UiArt
