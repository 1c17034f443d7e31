/*
 * One scanner finds each clean character, both for the filter that rebuilds a name and for the
 * test that only looks for bidirectional controls; the wire reader's IsCleanUtf8 decides what is
 * clean.
 */
#include "rooms/protocol/NameText.h"

#include <cstdint>
#include <span>

#include "rooms/protocol/WireReader.h"

namespace smk::wire {

namespace {
constexpr size_t kLongestSequence = 4;

std::span<const uint8_t> Bytes(std::string_view s, size_t at, size_t n) {
    return {reinterpret_cast<const uint8_t*>(s.data()) + at, n};
}

// The UTF-8 of one clean character is a bidirectional control.
bool IsBidiControl(std::string_view c) {
    // Plain char may be signed, and then a byte such as 0xE2 would compare as negative and match
    // nothing here.
    const auto b = [&](size_t i) { return static_cast<uint8_t>(c[i]); };
    if (c.size() == 2) return b(0) == 0xD8 && b(1) == 0x9C;  // U+061C
    if (c.size() != 3 || b(0) != 0xE2) return false;
    if (b(1) == 0x80) return b(2) == 0x8E || b(2) == 0x8F || (b(2) >= 0xAA && b(2) <= 0xAE);
    return b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9;
}

// The length of the clean character starting at `i`, 0 when the byte there starts none.
size_t CleanCharAt(std::string_view text, size_t i) {
    // A cut-off sequence is not well-formed, so the first length that passes is exactly one
    // character: for E2 82 AC, lengths 1 and 2 fail and 3 passes.
    for (size_t n = 1; n <= kLongestSequence && i + n <= text.size(); ++n) {
        if (IsCleanUtf8(Bytes(text, i, n))) return n;
    }
    return 0;
}
}  // namespace

std::string CleanName(std::string_view text, size_t capBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = CleanCharAt(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        if (IsBidiControl(text.substr(i, length))) {
            i += length;
            continue;
        }
        // Stops at the first character that does not fit, even when a shorter one follows: with a
        // cap of 4, "ab€c" gives "ab".
        if (out.size() + length > capBytes) break;
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

bool HasBidiControl(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = CleanCharAt(text, i);
        if (length != 0 && IsBidiControl(text.substr(i, length))) return true;
        i += length == 0 ? 1 : length;
    }
    return false;
}

}  // namespace smk::wire
