// The screenshot check tells a drawn frame from a blank one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "../tools/PictureStats.h"

namespace smk {
namespace {

// Feeds small painted pictures to the screenshot check and compares its counts and verdict with
// known answers. Paint turns a colour function into RGBA bytes, Count gathers the figures and
// Fault turns them into a reason, which is empty when the picture passes.
constexpr int kW = 64, kH = 48;

// A picture whose pixel (x, y) is paint(x, y) as 0xRRGGBB.
std::vector<std::uint8_t> Paint(const std::function<std::uint32_t(int, int)>& paint) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t c = paint(x, y);
            px.insert(px.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                 static_cast<std::uint8_t>(c), 255});
        }
    return px;
}

// A road under a sky: a gradient of many colours, all lit.
std::uint32_t Scene(int x, int y) {
    return y < kH / 2 ? 0x6090C0u + static_cast<std::uint32_t>(y) : 0x303030u + static_cast<std::uint32_t>(x);
}

TEST(PictureCheck, ADrawnFramePassesAndBlankOnesFailWithTheReason) {
    struct Case {
        const char* what;
        std::function<std::uint32_t(int, int)> paint;
        const char* fault;  // empty: passes
    };
    // The last two cases have plenty of colours and fail for other reasons. The fade has 256
    // colours, but no channel goes above 15 of 255. The panel leaves 240 colours in 5 open
    // columns, yet one colour fills the other 59 of 64 columns, about 92 %.
    const Case cases[] = {
        {"a drawn frame", Scene, ""},
        {"black", [](int, int) { return 0u; }, "colours"},
        {"one sky colour", [](int, int) { return 0x6090C0u; }, "colours"},
        {"two halves", [](int x, int) { return x < kW / 2 ? 0x000000u : 0xFFFFFFu; }, "colours"},
        {"a fade that never lifted",
         [](int x, int y) { return static_cast<std::uint32_t>((x % 16) << 16 | (y % 16) << 8 | ((x + y) % 16)); },
         "lit"},
        {"a frame behind a full panel",
         [](int x, int y) { return x < 5 ? 0x404040u + static_cast<std::uint32_t>(x * 256 + y) : 0x20242Cu; },
         "covers"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> px = Paint(c.paint);
        const picture::Stats s = picture::Count(px.data(), kW, kH, 4);
        const std::string fault = picture::Fault(s, picture::Limits{});
        // A passing case needs an exactly empty reason; the others need only the key word in it.
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "") << c.what;
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        }
    }
    EXPECT_NE(picture::Fault(picture::Count(nullptr, 0, 0, 4), picture::Limits{}), "");
}

TEST(PictureCheck, CountsColoursLightAndTheCommonestShare) {
    const std::vector<std::uint8_t> px = Paint([](int x, int) { return x < kW / 4 ? 0u : 0x808080u + (x % 2); });
    // Of 64 columns 16 are black and 48 grey, 24 of each shade, so 48/64 = 0.75 is lit and the
    // commonest colour holds 24/64 = 0.375.
    const picture::Stats s = picture::Count(px.data(), kW, kH, 4);
    EXPECT_EQ(s.colours, 3u);
    EXPECT_DOUBLE_EQ(s.litShare, 0.75);
    EXPECT_DOUBLE_EQ(s.commonestShare, 0.375);
}

}  // namespace
}  // namespace smk
