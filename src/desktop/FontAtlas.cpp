/*
 * Bakes a font's glyphs into one coverage picture per size step and looks up a character's box,
 * texture area and advance in it. FontLibrary holds the font bytes; its ForSize picks a step and
 * has FontAtlas::Build bake it on first use. Build tries Pack on growing pictures until the glyphs
 * fit, then turns the packed records into Glyph entries through CodepointAt. Pack and CodepointAt
 * must keep the same order of records: ASCII, Latin, marks.
 */
#include "desktop/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace smk {

namespace {
constexpr int kMinAtlasSize = 256;
constexpr int kMaxAtlasSize = 4096;
// Small sizes are baked at twice the resolution across, so they stay sharp when positioned at
// fractions of a pixel.
constexpr float kOversampleBelow = 32.0f;
constexpr int kPadding = 1;
// Latin-1 and Latin Extended-A cover the menu's five languages; the rest are typographic marks
// the texts use, and U+FFFD, which a byte that is not UTF-8 (a garbled name) reads as.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 224;
constexpr int kMarks[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0xFFFD};
constexpr int kMarkCount = static_cast<int>(std::size(kMarks));
constexpr char32_t kFallback = U'?';

// Each try starts from a blank picture and zeroed records, so nothing of a smaller try remains.
// The result is false when the packer cannot start or leaves a glyph unplaced.
bool Pack(const std::vector<uint8_t>& ttf, float px, int width, int height, std::vector<uint8_t>& coverage,
          std::vector<stbtt_packedchar>& chars) {
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    chars.assign(kAsciiCount + kLatinCount + kMarkCount, stbtt_packedchar{});
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, coverage.data(), width, height, 0, kPadding, nullptr)) return false;
    const unsigned int over = px < kOversampleBelow ? 2 : 1;
    stbtt_PackSetOversampling(&pc, over, over);
    int marks[kMarkCount];
    std::copy(std::begin(kMarks), std::end(kMarks), marks);
    stbtt_pack_range ranges[3] = {};
    ranges[0] = {px, kAsciiFirst, nullptr, kAsciiCount, chars.data(), 0, 0};
    ranges[1] = {px, kLatinFirst, nullptr, kLatinCount, chars.data() + kAsciiCount, 0, 0};
    ranges[2] = {px, 0, marks, kMarkCount, chars.data() + kAsciiCount + kLatinCount, 0, 0};
    const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 3);
    stbtt_PackEnd(&pc);
    return ok != 0;
}

// Undoes the record order of Pack: index 0 is 32, index 95 is 160, index 318 is 383, and index 319
// is the first mark, 0x2013.
char32_t CodepointAt(int index) {
    if (index < kAsciiCount) return static_cast<char32_t>(kAsciiFirst + index);
    if (index < kAsciiCount + kLatinCount) return static_cast<char32_t>(kLatinFirst + index - kAsciiCount);
    return static_cast<char32_t>(kMarks[index - kAsciiCount - kLatinCount]);
}
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Build(const std::vector<uint8_t>& ttf, float pixelHeight) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return nullptr;
    std::vector<uint8_t> coverage;
    std::vector<stbtt_packedchar> chars;
    // Grown a side at a time (taller first), so the picture wastes at most about half of itself.
    int w = kMinAtlasSize, h = kMinAtlasSize;
    while (!Pack(ttf, pixelHeight, w, h, coverage, chars)) {
        // 256x256 grows to 256x512, then 512x512, then 512x1024. When 4096x4096 is still too
        // small, the height becomes 8192 and the build gives up.
        if (h == w) h *= 2;
        else w *= 2;
        if (h > kMaxAtlasSize) return nullptr;
    }
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->pixelHeight_ = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(gap) * scale;
    for (int i = 0; i < static_cast<int>(chars.size()); ++i) {
        // The pen starts at the origin, so the quad comes out relative to it and x ends up as the
        // advance.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(chars.data(), w, h, i, &x, &y, &q, 0);
        // The atlas is uploaded turned over like every texture, so rows count from the bottom.
        atlas->glyphs_[CodepointAt(i)] = Glyph{q.x0, q.y0, q.x1, q.y1, q.s0, 1.0f - q.t0, q.s1, 1.0f - q.t1, x};
    }
    // '?' lies in the ASCII range, so its entry exists by now; the copy lets Find stay const.
    atlas->missing_ = atlas->glyphs_[kFallback];
    atlas->width_ = w;
    atlas->height_ = h;
    atlas->coverage_ = std::move(coverage);
    return atlas;
}

const Glyph& FontAtlas::Find(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? missing_ : it->second;
}

std::string FontLibrary::FindFontFile(const std::string& assetsDir) {
    if (!assetsDir.empty()) {
        const std::filesystem::path own = std::filesystem::path(assetsDir) / kAssetsFontPath;
        std::error_code ec;
        // The error_code form reports a failed lookup as false instead of throwing, which leads on
        // to the system font.
        if (std::filesystem::is_regular_file(own, ec)) return own.string();
    }
    return kDefaultFontPath;
}

FontLibrary::FontLibrary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (in) ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const FontAtlas* FontLibrary::ForSize(float pixels, float& scale) {
    if (!ok() || pixels <= 0.0f) return nullptr;
    // Sizes above the last step keep that step and are scaled up: 18 uses step 20 at scale 0.9,
    // 200 uses step 144 at about 1.39.
    float step = kSizeSteps[std::size(kSizeSteps) - 1];
    for (float s : kSizeSteps)
        if (s >= pixels) {
            step = s;
            break;
        }
    // The keys are exact values from kSizeSteps, so looking up a float is reliable here. The
    // library owns the atlas, and the returned pointer lasts as long as the library does.
    auto& slot = atlases_[step];
    if (!slot) slot = FontAtlas::Build(ttf_, step);
    scale = pixels / step;
    return slot.get();
}

}  // namespace smk
