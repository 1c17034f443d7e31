#pragma once
// The UI's text face, DejaVu Sans, baked by stb_truetype into pictures of its glyphs: one atlas
// per size step, made the first time a text needs that size, so labels stay crisp from small
// captions to big count-downs at any window size. The atlas keeps one byte of glyph coverage per
// pixel (rows from the top), packed into a picture only as big as its glyphs need; the UI pass
// puts it on the GPU as a one-channel texture read as white with that coverage in alpha.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/resources/Texture.h"

namespace smk {

struct Glyph {
    // The glyph's box from the pen on the baseline, in the atlas's pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Where it lies in the atlas texture, in uv (v up, as textures are drawn).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class FontAtlas {
public:
    // Null when the font data cannot be baked.
    static std::unique_ptr<FontAtlas> Build(const std::vector<uint8_t>& ttf, float pixelHeight);

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // The glyph of a character, or of '?' for characters the atlas does not hold.
    const Glyph& Find(char32_t c) const;
    int width() const { return width_; }
    int height() const { return height_; }
    // width() * height() bytes of coverage, row 0 at the top.
    const std::vector<uint8_t>& coverage() const { return coverage_; }

private:
    float pixelHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph missing_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> coverage_;
};

class FontLibrary {
public:
    // The sizes atlases are baked at; a text is drawn from the smallest one at least its size.
    static constexpr float kSizeSteps[] = {10, 13, 16, 20, 24, 30, 36, 44, 54, 66, 80, 96, 120, 144};
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Where the game's own copy lies under the assets folder (packed with the browser build).
    static constexpr const char* kAssetsFontPath = "Fonts/DejaVuSans.ttf";
    // The font under the assets folder when it is there, else the system's.
    static std::string FindFontFile(const std::string& assetsDir);

    // Reads the font file; ok() is false when it cannot be read.
    explicit FontLibrary(const std::string& path = kDefaultFontPath);
    bool ok() const { return !ttf_.empty(); }
    // The atlas for drawing at `pixels` (null without a font) and the scale to draw it at.
    const FontAtlas* ForSize(float pixels, float& scale);

private:
    std::vector<uint8_t> ttf_;
    std::map<float, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace smk
