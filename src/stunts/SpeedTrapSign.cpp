#include "stunts/SpeedTrapSign.h"

#include <array>
#include <string>
#include "engine/resources/Texture.h"

namespace smk {

namespace {
constexpr Color kBoard(0.05f, 0.05f, 0.06f, 1.0f);
constexpr Color kLit(1.0f, 0.62f, 0.08f, 1.0f);
constexpr int kMargin = 6;
constexpr int kGap = 6;
constexpr int kStroke = 5;
// Segments a..g of each digit, as bits 0..6.
constexpr std::array<int, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
}  // namespace

SpeedTrapSign::SpeedTrapSign() : Display(std::make_shared<Texture>("SpeedTrapDisplay", kWidth, kHeight)) {
    Display->filter = TextureFilter::Point;
    Display->wrap = TextureWrap::Clamp;
    Clear();
}

// Taking the pixels for writing marks the face changed, so the renderer uploads it again.
void SpeedTrapSign::Clear() {
    Display->mutablePixels();
    Display->Fill(kBoard);
}

void SpeedTrapSign::Segment(int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (x >= 0 && y >= 0 && x < Display->width() && y < Display->height()) Display->SetPixel(x, y, kLit);
}

void SpeedTrapSign::DrawDigit(int slot, int digit) {
    const int cellW = (kWidth - 2 * kMargin - (kDigits - 1) * kGap) / kDigits;
    const int cellH = kHeight - 2 * kMargin;
    const int x = kMargin + slot * (cellW + kGap);
    const int y = kMargin;
    const int half = cellH / 2;
    const int bits = kSegments[static_cast<size_t>(digit)];
    // Row 0 is the top of the texture.
    if (bits & 0x01) Segment(x, y, cellW, kStroke);                              // a: top
    if (bits & 0x02) Segment(x + cellW - kStroke, y, kStroke, half);             // b: top right
    if (bits & 0x04) Segment(x + cellW - kStroke, y + half, kStroke, half);      // c: bottom right
    if (bits & 0x08) Segment(x, y + cellH - kStroke, cellW, kStroke);            // d: bottom
    if (bits & 0x10) Segment(x, y + half, kStroke, half);                        // e: bottom left
    if (bits & 0x20) Segment(x, y, kStroke, half);                               // f: top left
    if (bits & 0x40) Segment(x, y + half - kStroke / 2, cellW, kStroke);         // g: middle
}

void SpeedTrapSign::ShowSpeed(float kmh) {
    if (!Display) return;
    int v = kmh > 0.0f ? static_cast<int>(kmh) : 0;
    if (v > kMaxShown) v = kMaxShown;
    shown_ = v;
    Clear();
    const std::string digits = std::to_string(v);
    const int first = kDigits - static_cast<int>(digits.size());
    for (size_t i = 0; i < digits.size(); ++i) DrawDigit(first + static_cast<int>(i), digits[i] - '0');
}

}  // namespace smk
