#pragma once
// Reads the room protocol's fields from bytes that came off the network. Every read checks the
// bytes left first, every text and count is checked against its cap before anything is
// allocated, and the first failure sticks: later reads give zeros and the message is rejected.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk::wire {

class WireReader {
public:
    explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t U8();
    bool Bool();  // only 0 or 1
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();  // finite only
    Vector3 Vec3();
    Quaternion Quat();
    // Text of at most `cap` bytes that is valid UTF-8 without control characters.
    std::string Str(size_t cap);
    // 1 .. `cap` (at most 255) bytes that mean nothing to the room service, after a u8 length.
    std::vector<uint8_t> Bytes(size_t cap);
    // A count of at most `cap` elements whose smallest encoding is `minElementBytes`; refused when
    // the bytes left cannot hold that many.
    size_t Count8(size_t cap, size_t minElementBytes);
    size_t Count16(size_t cap, size_t minElementBytes);

    void Fail(const char* why);
    bool ok() const { return error_ == nullptr; }
    const char* error() const { return error_ ? error_ : ""; }
    size_t remaining() const { return bytes_.size() - pos_; }
    // Succeeds only when every byte was read: trailing bytes make a message malformed.
    bool Finish();

private:
    bool Need(size_t n);
    size_t CheckCount(size_t n, size_t cap, size_t minElementBytes);

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    const char* error_ = nullptr;
};

// True for well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF) without
// control characters below U+0020 or U+007F.
bool IsCleanUtf8(std::span<const uint8_t> text);

}  // namespace smk::wire
