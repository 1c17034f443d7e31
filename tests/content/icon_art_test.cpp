// The HUD's badges: each is a disc with a white rim, clear outside, and its own white picture on
// the badge's colour, so the drift, speed, air, bonus, box and grip badges tell apart at a glance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/IconArt.h"
#include "engine/resources/Texture.h"

namespace smk {
namespace {

using icon_art::Glyph;

TEST(IconArt, EachBadgeIsADiscWithItsOwnPicture) {
    const Color fill(0.2f, 0.4f, 0.9f, 1);
    const Glyph glyphs[] = {Glyph::Drift, Glyph::Speed, Glyph::Air, Glyph::Bonus, Glyph::Box, Glyph::Grip};
    constexpr int kSize = 64;
    std::vector<std::vector<bool>> pictures;
    for (Glyph g : glyphs) {
        auto t = icon_art::Badge("Badge", g, fill, kSize);
        ASSERT_EQ(t->width(), kSize);
        EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f) << "clear outside the disc";
        EXPECT_GT(t->GetPixel(kSize / 2, kSize - 2).g, 0.95f) << "white rim";
        int white = 0, coloured = 0;
        std::vector<bool> picture;
        // Inside the rim: the picture's white against the badge's colour.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
                if (std::hypot(u, v) > 0.8f) continue;
                const Color c = t->GetPixel(x, y);
                const bool isWhite = c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
                white += isWhite;
                coloured += std::fabs(c.r - fill.r) < 0.02f && std::fabs(c.b - fill.b) < 0.02f;
                picture.push_back(isWhite);
            }
        EXPECT_GT(white, 150) << "the picture shows";
        EXPECT_GT(coloured, white / 2) << "on the badge's colour";
        pictures.push_back(picture);
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            int differ = 0;
            for (size_t i = 0; i < pictures[a].size(); ++i) differ += pictures[a][i] != pictures[b][i];
            EXPECT_GT(differ, 100) << "badges " << a << " and " << b << " look alike";
        }
}

}  // namespace
}  // namespace smk
