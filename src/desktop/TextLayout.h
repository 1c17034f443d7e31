#pragma once
// Lays a UI text out in its rect the way labels behave: words wrap at the rect's width, '\n'
// starts a new line, lines sit in the rect by the text's anchor, and with best fit the size
// shrinks (from the largest size down to the smallest) until the text fits.
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/UiDrawItem.h"

namespace smk {

class FontAtlas;
class FontLibrary;

struct GlyphQuad {
    Rect screen;  // pixels, origin bottom-left
    Rect uv;
};

struct TextLayoutResult {
    const FontAtlas* atlas = nullptr;
    std::vector<GlyphQuad> quads;
    float pixelSize = 0.0f;  // the size the text was laid out at (after best fit)
    int lines = 0;
};

struct TextRequest {
    std::string text;
    Rect rect;
    float pixelSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    float bestFitMin = 10.0f;
    float bestFitMax = 40.0f;
};

class TextLayout {
public:
    static TextLayoutResult Layout(const TextRequest& request, FontLibrary& fonts);
};

}  // namespace smk
