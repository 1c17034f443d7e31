#pragma once
// Writes the room protocol's little-endian fields. A field over its cap, or a message over the
// message cap, marks the writer failed; the caller then sends nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk::wire {

class WireWriter {
public:
    WireWriter() { bytes_.reserve(kInitialReserve); }

    void U8(uint8_t v) { bytes_.push_back(v); }
    void Bool(bool v) { bytes_.push_back(v ? 1 : 0); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // Non-finite values are refused: no car, colour or position is ever NaN or infinite.
    void F32(float v);
    void Vec3(const Vector3& v);
    void Quat(const Quaternion& q);
    // Length-prefixed UTF-8 text of at most `cap` bytes; text the reader would refuse is refused here.
    void Str(std::string_view s, size_t cap);
    // A u8 length, then 1 .. `cap` bytes as they are.
    void Bytes(std::span<const uint8_t> bytes, size_t cap);
    // A count that the reader checks against `cap`.
    void Count8(size_t n, size_t cap);
    void Count16(size_t n, size_t cap);

    void Fail() { ok_ = false; }
    // False when any field broke its cap or the whole message is too long.
    bool ok() const;
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    static constexpr size_t kInitialReserve = 128;
    std::vector<uint8_t> bytes_;
    bool ok_ = true;
};

}  // namespace smk::wire
