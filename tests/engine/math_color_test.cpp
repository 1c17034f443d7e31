/*
 * Checks colour conversion to and from bytes and HSV, and the arithmetic on colours. Results that
 * should be exact are compared with ==, while those that pass through HSV or a half-way blend go
 * through ExpectNear, which allows a small error per channel. The HSV table is used in both
 * directions, and a sweep over hues then checks the round trip between the table's points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Color.h"

namespace smk {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, kTolerance);
    EXPECT_NEAR(actual.g, expected.g, kTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTolerance);
    EXPECT_NEAR(actual.a, expected.a, kTolerance);
}

TEST(MathColor, EveryByteSurvivesTheRoundTrip) {
    for (int i = 0; i <= 255; ++i) {
        const auto byte = static_cast<std::uint8_t>(i);
        // Blue runs against the other channels, so mixing it up with one of them shows: i = 10
        // gives (10, 10, 245, 10).
        const Color32 c{byte, byte, static_cast<std::uint8_t>(255 - i), byte};
        EXPECT_EQ(Color::FromColor32(c).ToColor32(), c) << i;
    }
}

TEST(MathColor, BytesClampAndRound) {
    // Channels are clamped before scaling to 255, and 0.5 * 255 = 127.5 goes up to 128. The next
    // line pins NaN to 0, since converting it straight to an integer is undefined.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToColor32(), Color32(255, 0, 128, 255));
    EXPECT_EQ(Color(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f).ToColor32(), Color32(0, 0, 0, 0));
    EXPECT_EQ(Color::white.ToColor32(), Color32(255, 255, 255, 255));
    EXPECT_EQ(Color::clear.ToColor32(), Color32(0, 0, 0, 0));
}

TEST(MathColor, ConstantsLerpAndOperators) {
    EXPECT_EQ(Color{}, Color::clear);
    // Alpha takes part in the arithmetic: the three primaries add up to (1, 1, 1, 3), and taking 2
    // from alpha leaves white. Scaling by a number changes alpha too, as the 0.5 case below shows.
    EXPECT_EQ(Color::red + Color::green + Color::blue - Color(0, 0, 0, 2), Color::white);
    EXPECT_EQ(Color::white * Color::cyan, Color::cyan);
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::gray, Color::grey);
    EXPECT_EQ(Color::magenta, Color(1, 0, 1, 1));
    ExpectNear(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // The blend factor is clamped to 0..1, so values outside it give exactly one end.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, -2.0f), Color::black);
    EXPECT_EQ(Color::FromVector4(Color::yellow.ToVector4()), Color::yellow);
}

// Hue is a fraction of a full turn, not degrees: green, a third of the way round, is 1/3.
struct HsvCase {
    Color rgb;
    float h, s, v;
};

TEST(MathColor, HsvConvertsBothWays) {
    // For (0.5, 0.25, 0.25) the value is the largest channel, 0.5, and the saturation (0.5 - 0.25)
    // / 0.5 = 0.5. Greys have no hue of their own, and black would divide by zero; the table fixes
    // both hue and saturation at 0 for them.
    const HsvCase cases[] = {
        {Color::red, 0.0f, 1.0f, 1.0f},
        {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::cyan, 0.5f, 1.0f, 1.0f},
        {Color::magenta, 5.0f / 6.0f, 1.0f, 1.0f},
        {Color(1.0f, 1.0f, 0.0f), 1.0f / 6.0f, 1.0f, 1.0f},
        {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
        {Color::gray, 0.0f, 0.0f, 0.5f},
        {Color::black, 0.0f, 0.0f, 0.0f},
        {Color::white, 0.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        // Starts outside the valid range, so an output that is never written fails the comparison.
        float h = -1.0f, s = -1.0f, v = -1.0f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, kTolerance);
        EXPECT_NEAR(s, c.s, kTolerance);
        EXPECT_NEAR(v, c.v, kTolerance);
        ExpectNear(Color::HSVToRGB(c.h, c.s, c.v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1.0f));
    }
    // Hue wraps; value above one only survives with hdr.
    ExpectNear(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red);
    // A negative hue wraps upwards: -2/3 + 1 = 1/3, which is green.
    ExpectNear(Color::HSVToRGB(-2.0f / 3.0f, 1.0f, 1.0f), Color::green);
    ExpectNear(Color::HSVToRGB(0.0f, 0.0f, 2.0f, true), Color(2.0f, 2.0f, 2.0f, 1.0f));
    ExpectNear(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false), Color::white);
    // Hue read back always lies in [0, 1).
    for (float hue = 0.0f; hue < 1.0f; hue += 0.01f) {
        float h = 0.0f, s = 0.0f, v = 0.0f;
        Color::RGBToHSV(Color::HSVToRGB(hue, 0.8f, 0.9f), h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        // Distance round the circle: a hue of 0 read back as 0.99999 is only 0.00001 off, though
        // the plain difference is nearly 1.
        EXPECT_NEAR(std::fmin(std::fabs(h - hue), 1.0f - std::fabs(h - hue)), 0.0f, 1e-4f) << hue;
    }
}

}  // namespace
}  // namespace smk
