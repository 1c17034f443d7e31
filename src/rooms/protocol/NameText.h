#pragma once
// Player names as the protocol carries them: clean UTF-8 without control characters, at most a
// cap of bytes, cut at a character boundary.
#include <cstddef>
#include <string>
#include <string_view>

namespace smk::wire {

// Drops bytes that are not clean UTF-8 or are control characters, then cuts to `capBytes`.
std::string CleanName(std::string_view text, size_t capBytes);

}  // namespace smk::wire
