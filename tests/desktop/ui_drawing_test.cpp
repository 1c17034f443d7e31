// The UI's pictures as triangles and its texts as glyphs, worked out without a GPU.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/FontAtlas.h"
#include "desktop/TextLayout.h"
#include "desktop/UiGeometry.h"

namespace smk {
namespace {

// Area covered by a list of triangles (shoelace per triangle).
float Area(const std::vector<UiVertex>& v) {
    float a = 0;
    // The bound i + 2 < size() keeps an empty list at area 0 and skips a leftover vertex or two
    // that make no whole triangle. Taking fabs of the cross product makes the winding irrelevant,
    // so turned or mirrored triangles still add up. Overlapping triangles would be counted twice,
    // so the sum equals the covered area when the pieces don't overlap.
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5f;
    return a;
}

// The rect is 200 by 100 with its centre at (200, 150). The tests below rely on these numbers: the
// whole area is 20000, and a half fill along x ends at 200.
UiDrawItem Filled(FillMethod method, FillOrigin origin, float amount) {
    UiDrawItem item;
    item.rect = Rect(100, 100, 200, 100);
    item.imageType = ImageType::Filled;
    item.fillMethod = method;
    item.fillOrigin = origin;
    item.fillAmount = amount;
    return item;
}

TEST(UiGeometry, FillsCoverTheirShareOfTheRect) {
    struct Case { FillMethod m; FillOrigin o; float amount; };
    // An amount of 0.3 along x should give 60 x 100 = 6000, with one percent of the whole rect
    // (200) as slack. The ends 0 and 1 are included because a sweep has to yield no area and the
    // full rect there.
    for (Case c : {Case{FillMethod::Horizontal, FillOrigin::Left, 0.3f}, Case{FillMethod::Horizontal, FillOrigin::Right, 0.7f},
                   Case{FillMethod::Vertical, FillOrigin::Bottom, 0.5f}, Case{FillMethod::Vertical, FillOrigin::Top, 0.25f},
                   Case{FillMethod::Radial360, FillOrigin::Bottom, 0.25f}, Case{FillMethod::Radial360, FillOrigin::Top, 0.6f},
                   Case{FillMethod::Radial360, FillOrigin::Left, 1.0f}, Case{FillMethod::Radial360, FillOrigin::Right, 0.0f}})
        EXPECT_NEAR(Area(UiGeometry::ImageTriangles(Filled(c.m, c.o, c.amount))), 20000.f * c.amount, 20000.f * 0.01f)
            << static_cast<int>(c.m) << "/" << static_cast<int>(c.o) << " at " << c.amount;
}

TEST(UiGeometry, FillsStartAtTheirOrigin) {
    auto left = UiGeometry::ImageTriangles(Filled(FillMethod::Horizontal, FillOrigin::Left, 0.5f));
    auto right = UiGeometry::ImageTriangles(Filled(FillMethod::Horizontal, FillOrigin::Right, 0.5f));
    // Starting from a huge value makes an empty triangle list fail the comparisons below, since
    // the minimum would stay at 1e9. Filled from the right, half the rect is x 200..300, hence the
    // expected 200.
    float minLeft = 1e9f, minRight = 1e9f;
    for (auto& v : left) minLeft = std::min(minLeft, v.x);
    for (auto& v : right) minRight = std::min(minRight, v.x);
    EXPECT_FLOAT_EQ(minLeft, 100.f);
    EXPECT_FLOAT_EQ(minRight, 200.f);
    // A quarter sweep from the bottom, clockwise, covers the bottom-left quarter's side of the centre.
    auto sweep = UiGeometry::ImageTriangles(Filled(FillMethod::Radial360, FillOrigin::Bottom, 0.25f));
    // These bounds say where the sweep lies, not how big it is; the area of the same quarter sweep
    // is checked in FillsCoverTheirShareOfTheRect.
    for (auto& v : sweep) {
        EXPECT_LE(v.x, 200.f + 1e-3f);
        EXPECT_LE(v.y, 150.f + 1e-3f);
    }
}

TEST(UiGeometry, RotationTurnsAboutThePivotAndAspectIsKept) {
    UiDrawItem item;
    item.rect = Rect(0, 0, 100, 50);
    item.pivot = {50, 25};
    item.rotation = 90;
    auto v = UiGeometry::ImageTriangles(item);
    // A plain rect is two triangles. The assert stops the test before v[0] is read from a list of
    // another size.
    ASSERT_EQ(v.size(), 6u);
    // The bottom-left corner (0, 0) turns counter-clockwise about (50, 25) to (75, -25).
    EXPECT_NEAR(v[0].x, 75.f, 1e-3f);
    // From the pivot the corner lies at (-50, -25). A quarter turn maps (x, y) to (-y, x), which
    // gives (25, -50), and adding the pivot back gives (75, -25).
    EXPECT_NEAR(v[0].y, -25.f, 1e-3f);
    EXPECT_NEAR(Area(v), 5000.f, 1e-2f);
    // The 50 x 50 picture can grow by 200 / 50 = 4 across but by 100 / 50 = 2 upwards. The smaller
    // factor wins, giving 100 x 100, and the 100 left over in width is split into 50 on either
    // side.
    const Rect fit = UiGeometry::FitAspect(Rect(0, 0, 200, 100), 50, 50);
    EXPECT_EQ(fit, Rect(50, 0, 100, 100));
}

class TextLayoutTest : public ::testing::Test {
protected:
    // GoogleTest builds a fresh fixture for each test, so no atlas made by one test is carried to
    // the next. The library is constructed before SetUp runs, which is why ok() can be asked
    // there.
    FontLibrary fonts;
    void SetUp() override {
        if (!fonts.ok()) GTEST_SKIP() << "DejaVu Sans is not installed at " << FontLibrary::kDefaultFontPath;
    }
    TextLayoutResult Lay(const std::string& text, const Rect& r, float px, TextAnchor a = TextAnchor::UpperLeft) {
        TextRequest q;
        q.text = text;
        q.rect = r;
        q.pixelSize = px;
        q.alignment = a;
        return TextLayout::Layout(q, fonts);
    }
    static Rect Extent(const TextLayoutResult& t) {
        // The box starts inside out so that the first quad sets all four sides. A layout without
        // quads would return that inverted box, so callers pass text with visible characters.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& q : t.quads) {
            x0 = std::min(x0, q.screen.x);
            y0 = std::min(y0, q.screen.y);
            x1 = std::max(x1, q.screen.xMax());
            y1 = std::max(y1, q.screen.yMax());
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

TEST_F(TextLayoutTest, OneGlyphPerVisibleCharacterInsideTheRect) {
    auto t = Lay("Coins: 1,234", Rect(10, 10, 400, 50), 24);
    // Six characters before the space and five after it make 11 quads.
    EXPECT_EQ(t.quads.size(), 11u) << "the space has no glyph to draw";
    EXPECT_EQ(t.lines, 1);
    const Rect e = Extent(t);
    EXPECT_GE(e.x, 10.f);
    EXPECT_LE(e.yMax(), 60.f + 0.5f);
    EXPECT_GT(e.height, 12.f);
    EXPECT_LT(e.height, 30.f);
}

TEST_F(TextLayoutTest, WordsWrapAtTheRectsWidthAndNewlinesBreak) {
    // The same words are measured twice: here for the number of lines, and below for their width
    // with one pixel of slack. The newline case uses a rect 1000 wide so that wrapping can't add a
    // line of its own.
    EXPECT_EQ(Lay("one two three four five six", Rect(0, 0, 120, 400), 20).lines, 3);
    EXPECT_EQ(Lay("first\nsecond", Rect(0, 0, 1000, 400), 20).lines, 2);
    const Rect e = Extent(Lay("one two three four five six", Rect(0, 0, 120, 400), 20));
    EXPECT_LE(e.xMax(), 121.f);
}

TEST_F(TextLayoutTest, AnchorsPlaceTheTextInTheRect) {
    const Rect r(0, 0, 600, 200);
    const Rect ul = Extent(Lay("Hi", r, 30, TextAnchor::UpperLeft));
    const Rect mc = Extent(Lay("Hi", r, 30, TextAnchor::MiddleCenter));
    const Rect lr = Extent(Lay("Hi", r, 30, TextAnchor::LowerRight));
    EXPECT_LT(ul.x, 10.f);
    // UI y grows upwards, so text at the top of the 200 high rect has a large y and text at the
    // bottom a small one.
    EXPECT_GT(ul.y, 150.f);
    EXPECT_NEAR(mc.center().x, 300.f, 5.f);
    EXPECT_NEAR(mc.center().y, 100.f, 10.f);
    EXPECT_GT(lr.xMax(), 590.f);
    EXPECT_LT(lr.y, 20.f);
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    TextRequest q;
    q.text = "A rather long label for a small button";
    q.rect = Rect(0, 0, 160, 40);
    q.bestFit = true;
    q.bestFitMin = 8;
    q.bestFitMax = 60;
    auto t = TextLayout::Layout(q, fonts);
    // The result reports the size that was chosen. It must lie well below the allowed 60, which
    // shows that shrinking took place, yet not under the minimum of 8.
    EXPECT_LT(t.pixelSize, 30.f);
    EXPECT_GE(t.pixelSize, 8.f);
    const Rect e = Extent(t);
    EXPECT_LE(e.xMax(), 161.f);
    EXPECT_GE(e.y, -1.f);
}

TEST_F(TextLayoutTest, AccentsAndMarksOfTheMenuLanguagesHaveGlyphs) {
    float scale = 0;
    const FontAtlas* atlas = fonts.ForSize(20, scale);
    ASSERT_NE(atlas, nullptr);
    // U+FFFF is a noncharacter, so its lookup yields the fallback entry. Comparing addresses then
    // tells whether a letter has an entry of its own, which depends on Find returning a reference
    // to the stored glyph and not a copy.
    const Glyph& missing = atlas->Find(U'\uFFFF');
    for (char32_t c : {U'é', U'ü', U'ñ', U'ç', U'ß', U'€', U'…', U'ã'}) {
        const Glyph& g = atlas->Find(c);
        EXPECT_NE(&g, &missing);
        EXPECT_GT(g.advance, 0.f);
    }
    EXPECT_GT(atlas->width(), 0);
    EXPECT_EQ(atlas->coverage().size(), static_cast<size_t>(atlas->width()) * static_cast<size_t>(atlas->height()));
    EXPECT_NEAR(scale, 1.f, 1e-6f);
}

// The atlases stay with the renderer for the whole run, one per size step: each keeps a byte a
// pixel and is hardly more than twice the area its glyphs take (a square picture was up to 3.4 times).
TEST_F(TextLayoutTest, AtlasesAreOneBytePerPixelAndHardlyBiggerThanTheirGlyphs) {
    for (float step : {13.0f, 30.0f, 66.0f, 144.0f}) {
        float scale = 0;
        const FontAtlas* atlas = fonts.ForSize(step, scale);
        ASSERT_NE(atlas, nullptr) << step;
        const double area = static_cast<double>(atlas->width()) * atlas->height();
        EXPECT_EQ(atlas->coverage().size(), static_cast<size_t>(area)) << step;
        double glyphs = 0;
        for (char32_t c = U'!'; c <= U'~'; ++c) {
            const Glyph& g = atlas->Find(c);
            // Texture coordinates are fractions of the atlas, and v0 is the larger of the two v
            // values, so this order gives a positive height. A glyph 0.1 wide and 0.05 high in a
            // 200 x 100 atlas counts as 0.005 * 20000 = 100 pixels.
            glyphs += (g.u1 - g.u0) * (g.v0 - g.v1) * area;
        }
        for (char32_t c = 0xA1; c <= 0x17F; ++c) {
            const Glyph& g = atlas->Find(c);
            glyphs += (g.u1 - g.u0) * (g.v0 - g.v1) * area;
        }
        EXPECT_GT(glyphs, 0.0) << step;
        EXPECT_LT(area, 2.3 * glyphs) << step << ": " << atlas->width() << " x " << atlas->height();
    }
}

TEST_F(TextLayoutTest, BytesThatAreNotUtf8DrawAsOneReplacementMarkEach) {
    float scale = 0;
    const FontAtlas* atlas = fonts.ForSize(20, scale);
    ASSERT_NE(atlas, nullptr);
    const Glyph& mark = atlas->Find(U'\uFFFD');
    const Glyph& question = atlas->Find(U'?');
    ASSERT_NE(&mark, &question) << "the replacement mark has a glyph of its own";
    ASSERT_GT(mark.x1, mark.x0);
    // The literals below are split before the B because a \x escape swallows every hex digit that
    // follows: "\x80B" would be read as one escape and not as a byte and a letter.
    struct Case {
        const char* text;
        size_t marks;  // broken sequences among the letters A, B
    };
    // A stray continuation byte, a cut sequence, an overlong slash, a surrogate, a code point
    // past U+10FFFF, and a cut sequence before a line break.
    for (Case c : {Case{"A\x80" "B", 1}, Case{"A\xE2\x82" "B", 1}, Case{"A\xC0\xAF" "B", 2},
                   Case{"A\xED\xA0\x80" "B", 3}, Case{"A\xF4\x90\x80\x80" "B", 4}, Case{"A\xF0\x9F\x98\nB", 1}}) {
        const auto t = Lay(c.text, Rect(0, 0, 800, 200), 20);
        // The two extra quads are the letters A and B. A sequence cut short counts as one mark,
        // while bytes that can't begin or continue a valid sequence count singly, so ED A0 80
        // gives three. The line break adds no quad.
        ASSERT_EQ(t.quads.size(), c.marks + 2) << c.text;
        size_t drawnMarks = 0;
        for (const GlyphQuad& q : t.quads)
            if (q.uv.x == mark.u0 && q.uv.y == mark.v1) ++drawnMarks;
        EXPECT_EQ(drawnMarks, c.marks) << c.text;
        // The newline after the cut sequence must still break the line; a decoder that took it as
        // the missing fourth byte would report one line.
        EXPECT_EQ(t.lines, std::string(c.text).find('\n') == std::string::npos ? 1 : 2) << c.text;
    }
}

}  // namespace
}  // namespace smk
