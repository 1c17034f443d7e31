#include "engine/ui/Utf8.h"

namespace smk::Utf8 {

namespace {
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;

bool IsContinuation(unsigned char c) { return (c & kContinuationMask) == kContinuation; }

// Length of the sequence a lead byte starts, or 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The byte after a lead has a narrower range for some leads: that is what keeps out overlong
// forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
bool SecondByteFits(unsigned char lead, unsigned char c) {
    if (lead == 0xE0) return c >= 0xA0 && c <= 0xBF;
    if (lead == 0xED) return c >= 0x80 && c <= 0x9F;
    if (lead == 0xF0) return c >= 0x90 && c <= 0xBF;
    if (lead == 0xF4) return c >= 0x80 && c <= 0x8F;
    return IsContinuation(c);
}

// Decodes one code point at i and advances i past it. A broken sequence reads as one U+FFFD for
// its longest well-begun part, the way browsers count it, so one damaged letter shows as one mark.
char32_t Next(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = SequenceLength(lead);
    ++i;
    if (n == 1) return lead;
    if (n == 0) return kReplacement;
    constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t cp = lead & kLeadBits[n];
    for (size_t k = 1; k < n; ++k, ++i) {
        if (i >= s.size()) return kReplacement;
        const auto c = static_cast<unsigned char>(s[i]);
        if (k == 1 ? !SecondByteFits(lead, c) : !IsContinuation(c)) return kReplacement;
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp;
}

// Whether the bytes at i spell U+FFFD itself (a text may hold the mark on purpose).
bool IsEncodedReplacement(std::string_view s, size_t i) { return s.substr(i, 3) == "\xEF\xBF\xBD"; }
}  // namespace

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        if (Next(text, i) == kReplacement && !IsEncodedReplacement(text, at)) return false;
    }
    return true;
}

std::string Sanitized(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) Append(out, Next(text, i));
    return out;
}

size_t Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        Next(text, i);
        ++n;
    }
    return n;
}

bool PopBack(std::string& text) {
    if (text.empty()) return false;
    size_t i = text.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
    text.erase(i);
    return true;
}

std::string Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) Next(text, i);
    return std::string(text.substr(0, i));
}

}  // namespace smk::Utf8
