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
}  // namespace

std::string CleanName(std::string_view text, size_t capBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // The shortest clean sequence starting here, if any.
        size_t length = 0;
        for (size_t n = 1; n <= kLongestSequence && i + n <= text.size(); ++n) {
            if (IsCleanUtf8(Bytes(text, i, n))) {
                length = n;
                break;
            }
        }
        if (length == 0) {
            ++i;
            continue;
        }
        if (out.size() + length > capBytes) break;
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace smk::wire
