/*
 * Decodes fields from a byte span with one cursor, pos_, and one sticky error, error_. The scalar
 * reads ask Need first, which refuses once an error is set, so a caller can read a whole message
 * without testing each field and settle the matter in Finish. Texts, byte strings and counts
 * compare their length with the caller's cap, and then with the bytes left, before anything is
 * copied or a loop is sized.
 */
#include "rooms/protocol/WireReader.h"

#include <cmath>
#include <cstring>

namespace smk::wire {

namespace {
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kSurrogateFirst = 0xD800;
constexpr uint32_t kSurrogateLast = 0xDFFF;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;

// Length of the sequence a lead byte starts, and the smallest code point it may encode.
bool LeadByte(uint8_t b, int& length, uint32_t& value, uint32_t& minimum) {
    // The mask isolates the length marker and the rest is payload: 0xC3 matches here and leaves
    // value 3. A stray continuation byte, 0x80 to 0xBF, matches none of the three patterns and is
    // refused.
    if ((b & 0xE0) == 0xC0) { length = 2; value = b & 0x1F; minimum = 0x80; return true; }
    if ((b & 0xF0) == 0xE0) { length = 3; value = b & 0x0F; minimum = 0x800; return true; }
    if ((b & 0xF8) == 0xF0) { length = 4; value = b & 0x07; minimum = 0x10000; return true; }
    return false;
}
}  // namespace

bool IsCleanUtf8(std::span<const uint8_t> text) {
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t b = text[i];
        if (b < 0x80) {
            if (b < kFirstPrintable || b == kDelete) return false;
            ++i;
            continue;
        }
        int length = 0;
        uint32_t value = 0;
        uint32_t minimum = 0;
        if (!LeadByte(b, length, value, minimum)) return false;
        // Subtracting cannot wrap, because i is below text.size() here; it keeps the loop below
        // inside the span.
        if (text.size() - i < static_cast<size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const uint8_t c = text[i + k];
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
            value = (value << 6) | (c & 0x3F);
        }
        // C0 AF decodes to 0x2F, under the two-byte minimum of 0x80, so it is an overlong form; F4
        // 90 80 80 decodes to 0x110000, past the last code point.
        if (value < minimum || value > kLastCodePoint) return false;
        if (value >= kSurrogateFirst && value <= kSurrogateLast) return false;
        i += length;
    }
    return true;
}

void WireReader::Fail(const char* why) {
    // Keeps the first reason, which later failures usually only follow from. The pointer is stored
    // without copying the text, so it must outlive the reader, as a literal does.
    if (!error_) error_ = why;
}

bool WireReader::Need(size_t n) {
    if (error_) return false;
    if (remaining() < n) {
        Fail("message ends inside a field");
        return false;
    }
    return true;
}

uint8_t WireReader::U8() {
    if (!Need(1)) return 0;
    return bytes_[pos_++];
}

bool WireReader::Bool() {
    const uint8_t v = U8();
    if (v > 1) Fail("a flag is neither 0 nor 1");
    return v == 1;
}

uint16_t WireReader::U16() {
    if (!Need(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t WireReader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    // Goes from the highest byte down, so 78 56 34 12 becomes 0x12345678.
    for (int k = 3; k >= 0; --k) v = (v << 8) | bytes_[pos_ + k];
    pos_ += 4;
    return v;
}

float WireReader::F32() {
    const uint32_t bits = U32();
    float v = 0.f;
    std::memcpy(&v, &bits, sizeof v);
    // After an earlier failure the bits are zero, which is finite, so this adds no second error.
    if (!std::isfinite(v)) {
        Fail("a number is not finite");
        return 0.f;
    }
    return v;
}

Vector3 WireReader::Vec3() {
    const float x = F32();
    const float y = F32();
    const float z = F32();
    return {x, y, z};
}

Quaternion WireReader::Quat() {
    const float x = F32();
    const float y = F32();
    const float z = F32();
    const float w = F32();
    return {x, y, z, w};
}

std::string WireReader::Str(size_t cap) {
    const size_t length = U16();
    // A failed U16 also gives 0, which would otherwise pass for a valid empty text.
    if (error_) return {};
    if (length > cap) {
        Fail("a text is longer than its cap");
        return {};
    }
    if (!Need(length)) return {};
    const auto text = bytes_.subspan(pos_, length);
    if (!IsCleanUtf8(text)) {
        Fail("a text is not clean UTF-8");
        return {};
    }
    pos_ += length;
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::vector<uint8_t> WireReader::Bytes(size_t cap) {
    const size_t length = U8();
    if (error_) return {};
    if (length == 0 || length > cap) {
        Fail("a byte string is empty or longer than its cap");
        return {};
    }
    if (!Need(length)) return {};
    const auto bytes = bytes_.subspan(pos_, length);
    pos_ += length;
    return {bytes.begin(), bytes.end()};
}

size_t WireReader::CheckCount(size_t n, size_t cap, size_t minElementBytes) {
    if (error_) return 0;
    if (n > cap) {
        Fail("a count is over its cap");
        return 0;
    }
    // A count of 200 with 5-byte elements needs 1000 bytes; with 300 left it is refused here,
    // before a caller reserves room for it.
    if (n * minElementBytes > remaining()) {
        Fail("a count promises more than the message holds");
        return 0;
    }
    return n;
}

size_t WireReader::Count8(size_t cap, size_t minElementBytes) { return CheckCount(U8(), cap, minElementBytes); }

size_t WireReader::Count16(size_t cap, size_t minElementBytes) { return CheckCount(U16(), cap, minElementBytes); }

bool WireReader::Finish() {
    if (error_) return false;
    if (remaining() != 0) {
        Fail("trailing bytes after the message");
        return false;
    }
    return true;
}

}  // namespace smk::wire
