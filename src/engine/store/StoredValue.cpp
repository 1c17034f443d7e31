/*
 * Turns ints, floats, strings and bools into a type tag with canonical bytes, and back. The Of
 * functions encode values directly, while FromBytes and FromView check a tag and bytes from
 * elsewhere before building anything. AsInt and AsFloat do not look at the type, so the caller has
 * to pick the accessor that matches it.
 */
#include "engine/store/StoredValue.h"

#include <sodium.h>

#include <utility>

#include "engine/math/BitCast.h"

namespace smk {

namespace {
constexpr std::size_t kWordBytes = 4;
constexpr unsigned kBitsPerByte = 8;
constexpr std::uint32_t kByteMask = 0xFFu;
}  // namespace

std::string StoredValue::FourBytes(std::uint32_t bits) {
    std::string out(kWordBytes, '\0');
    for (std::size_t i = 0; i < kWordBytes; ++i) {
        // Shifting gives the lowest byte first whatever the machine's own byte order: 258 (0x102)
        // becomes 02 01 00 00.
        out[i] = static_cast<char>((bits >> (kBitsPerByte * i)) & kByteMask);
    }
    return out;
}

std::uint32_t StoredValue::Bits32() const {
    std::uint32_t bits = 0;
    // Bytes that are not there count as zero, so an empty string reads as 0.
    for (std::size_t i = 0; i < kWordBytes && i < bytes_.size(); ++i) {
        // Without the step through unsigned char, a byte such as 0xFF could sign-extend and set
        // all the higher bits.
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[i])) << (kBitsPerByte * i);
    }
    return bits;
}

StoredValue StoredValue::OfInt(int value) {
    return StoredValue(StoredType::Int, FourBytes(static_cast<std::uint32_t>(value)));
}

StoredValue StoredValue::OfFloat(float value) {
    return StoredValue(StoredType::Float, FourBytes(BitCast<std::uint32_t>(value)));
}

StoredValue StoredValue::OfString(std::string_view value) {
    return StoredValue(StoredType::String, std::string(value));
}

StoredValue StoredValue::OfBool(bool value) {
    return StoredValue(StoredType::Bool, std::string(1, value ? '\1' : '\0'));
}

std::optional<StoredValue> StoredValue::FromBytes(std::uint8_t typeTag, std::string bytes) {
    switch (static_cast<StoredType>(typeTag)) {
        case StoredType::Int:
        case StoredType::Float:
            if (bytes.size() != kWordBytes) return std::nullopt;
            return StoredValue(static_cast<StoredType>(typeTag), std::move(bytes));
        case StoredType::String:
            return StoredValue(StoredType::String, std::move(bytes));
        case StoredType::Bool:
            // Only 0 and 1 pass, so each bool has a single byte form and equal bools compare
            // equal.
            if (bytes.size() != 1 || (bytes[0] != '\0' && bytes[0] != '\1')) return std::nullopt;
            return StoredValue(StoredType::Bool, std::move(bytes));
    }
    // Reached by tags outside the enum, since the switch has no default.
    return std::nullopt;
}

std::optional<StoredValue> StoredValue::FromView(std::uint8_t typeTag, std::string_view bytes) {
    switch (static_cast<StoredType>(typeTag)) {
        case StoredType::Int:
        case StoredType::Float:
            // The size is checked on the view, so bytes that are refused are never copied.
            if (bytes.size() != kWordBytes) return std::nullopt;
            break;
        case StoredType::String:
            break;
        case StoredType::Bool:
            if (bytes.size() != 1 || (bytes[0] != '\0' && bytes[0] != '\1')) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }
    return StoredValue(static_cast<StoredType>(typeTag), std::string(bytes));
}

// Type and length stay as they were: a wiped Int reads as 0, and a wiped string keeps its length
// in zero bytes.
void StoredValue::Wipe() {
    // The whole buffer, not only the bytes in use: a short value sits inside the string itself.
    sodium_memzero(bytes_.data(), bytes_.capacity());
}

int StoredValue::AsInt() const { return static_cast<int>(Bits32()); }

float StoredValue::AsFloat() const { return BitCast<float>(Bits32()); }

}  // namespace smk
