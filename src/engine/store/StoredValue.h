#pragma once
// One saved value with its type tag, and the canonical bytes that its integrity tag covers.
// The tags and byte layouts are part of the save file format (docs/save-format.md): never renumber them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace smk {

enum class StoredType : std::uint8_t { Int = 1, Float = 2, String = 3, Bool = 4 };

class StoredValue {
public:
    static StoredValue OfInt(int value);
    static StoredValue OfFloat(float value);
    static StoredValue OfString(std::string_view value);
    static StoredValue OfBool(bool value);
    // Rebuilds a value from its type tag and canonical bytes; nullopt when the bytes cannot be that type.
    static std::optional<StoredValue> FromBytes(std::uint8_t typeTag, std::string bytes);
    // The same from a view of the bytes, without leaving a second copy of them behind.
    static std::optional<StoredValue> FromView(std::uint8_t typeTag, std::string_view bytes);

    StoredType Type() const { return type_; }
    std::uint8_t TypeTag() const { return static_cast<std::uint8_t>(type_); }
    // Int: 4 bytes little-endian two's complement. Float: the 4 bytes of its IEEE-754 single-precision bits,
    // little-endian. String: its bytes as given (UTF-8). Bool: one byte, 0 or 1.
    const std::string& Bytes() const { return bytes_; }

    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const { return bytes_; }
    bool AsBool() const { return !bytes_.empty() && bytes_[0] != 0; }

    bool operator==(const StoredValue&) const = default;
    // Overwrites the bytes with zeros, so a value read for the game leaves no copy in memory.
    void Wipe();

private:
    StoredValue(StoredType type, std::string bytes) : type_(type), bytes_(std::move(bytes)) {}
    static std::string FourBytes(std::uint32_t bits);
    std::uint32_t Bits32() const;

    StoredType type_;
    std::string bytes_;
};

}  // namespace smk
