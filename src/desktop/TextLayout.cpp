/*
 * Turns a text request into glyph quads in screen pixels. Layout decodes the text and then loops:
 * it fetches an atlas for the current size, has Wrap cut the text into measured lines, and either
 * passes them to Place or tries again one pixel smaller. Measuring and placing must use the same
 * scale, or lines would be aligned by widths the drawn glyphs don't have.
 */
#include "desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "desktop/FontAtlas.h"
#include "engine/ui/Utf8.h"

namespace smk {

namespace {
// Below this, shrinking a best-fit text further is not worth another layout.
constexpr float kBestFitStep = 1.0f;

struct Line {
    std::vector<char32_t> chars;
    float width = 0.0f;
};

float Width(const std::vector<char32_t>& s, const FontAtlas& atlas, float scale) {
    float w = 0.0f;
    for (char32_t c : s) w += atlas.Find(c).advance * scale;
    return w;
}

// Splits into lines at '\n' and, when `wrapWidth` > 0, between words.
std::vector<Line> Wrap(const std::vector<char32_t>& text, const FontAtlas& atlas, float scale, float wrapWidth) {
    std::vector<Line> lines(1);
    std::vector<char32_t> word;
    auto flushWord = [&] {
        if (word.empty()) return;
        Line& line = lines.back();
        const float ww = Width(word, atlas, scale);
        // A word moves down only if its line already holds something, so a word wider than the
        // rect stays whole and sticks out. At wrap width 100, a line of 60 takes a word of 40 but
        // not one of 41.
        if (wrapWidth > 0.0f && !line.chars.empty() && line.width + ww > wrapWidth) {
            // The space that ended the line does not count toward its width.
            while (!line.chars.empty() && line.chars.back() == U' ') {
                line.width -= atlas.Find(U' ').advance * scale;
                line.chars.pop_back();
            }
            lines.emplace_back();
        }
        // lines.back() is looked up again because emplace_back may have moved the lines and left
        // `line` dangling.
        lines.back().chars.insert(lines.back().chars.end(), word.begin(), word.end());
        lines.back().width += ww;
        word.clear();
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushWord();
            lines.emplace_back();
        } else if (c == U' ') {
            flushWord();
            lines.back().chars.push_back(c);
            lines.back().width += atlas.Find(c).advance * scale;
        } else {
            word.push_back(c);
        }
    }
    flushWord();
    return lines;
}

// Column and Row rely on anchors being numbered row by row, three to a row: value 5 gives column 2
// and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

void Place(const std::vector<Line>& lines, const FontAtlas& atlas, float scale, const TextRequest& req,
           TextLayoutResult& out) {
    const float lineHeight = atlas.lineHeight() * scale;
    const float block = lineHeight * static_cast<float>(lines.size());
    const Rect& r = req.rect;
    float top = r.yMax();
    // y grows upward and `top` is the block's upper edge: a block of 40 in a rect of 100 starts 70
    // above the bottom, leaving 30 free above and below.
    if (Row(req.alignment) == 1) top = r.y + (r.height + block) * 0.5f;
    if (Row(req.alignment) == 2) top = r.y + block;
    float baseline = top - atlas.ascent() * scale;
    for (const Line& line : lines) {
        float pen = r.x;
        if (Column(req.alignment) == 1) pen = r.x + (r.width - line.width) * 0.5f;
        if (Column(req.alignment) == 2) pen = r.xMax() - line.width;
        for (char32_t c : line.chars) {
            const Glyph& g = atlas.Find(c);
            const bool blank = c == U' ' || c == U'\u00A0' || c == U'\t';
            if (!blank && g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                // Glyph y values grow downward from the baseline while screen y grows upward, so
                // y1 gives the lower edge and v1 goes with it.
                q.screen = Rect::MinMaxRect(pen + g.x0 * scale, baseline - g.y1 * scale, pen + g.x1 * scale,
                                            baseline - g.y0 * scale);
                q.uv = Rect::MinMaxRect(g.u0, g.v1, g.u1, g.v0);
                out.quads.push_back(q);
            }
            pen += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}
}  // namespace

TextLayoutResult TextLayout::Layout(const TextRequest& req, FontLibrary& fonts) {
    TextLayoutResult out;
    const std::vector<char32_t> text = Utf8::Decode(req.text);
    float size = req.bestFit ? std::max(req.bestFitMax, req.bestFitMin) : req.pixelSize;
    const float minSize = req.bestFit ? std::max(1.0f, req.bestFitMin) : size;
    for (;;) {
        float scale = 1.0f;
        const FontAtlas* atlas = fonts.ForSize(size, scale);
        if (!atlas) return out;
        std::vector<Line> lines = Wrap(text, *atlas, scale, req.rect.width);
        float widest = 0.0f;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        const bool fits = atlas->lineHeight() * scale * static_cast<float>(lines.size()) <= req.rect.height + 0.5f &&
                          widest <= req.rect.width + 0.5f;
        // The smallest size is accepted even if the text overflows, which ends the loop. Limits of
        // 10 and 12 try 12, 11 and 10; without best fit minSize equals size, so the first pass is
        // taken.
        if (fits || size - kBestFitStep < minSize) {
            out.atlas = atlas;
            out.pixelSize = size;
            out.lines = static_cast<int>(lines.size());
            Place(lines, *atlas, scale, req, out);
            return out;
        }
        size -= kBestFitStep;
    }
}

}  // namespace smk
