#pragma once
// Player and room names as the protocol carries them: clean UTF-8 without control characters, at
// most a cap of bytes, cut at a character boundary. Names are shown next to each other in lists,
// so they also carry no bidirectional controls (U+202E and its kin), which would let one name
// read like another.
#include <cstddef>
#include <string>
#include <string_view>

namespace smk::wire {

// Drops bytes that are not clean UTF-8, control characters and bidirectional controls, then cuts
// to `capBytes`.
std::string CleanName(std::string_view text, size_t capBytes);

// True when the text holds a bidirectional control character (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069).
bool HasBidiControl(std::string_view text);

}  // namespace smk::wire
