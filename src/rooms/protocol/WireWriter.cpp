/*
 * Appends fields to one growing buffer and remembers in ok_ whether any of them was refused.
 * Nothing is rolled back, so after a failure the buffer may lack a field or hold a wrong one, and
 * only ok() tells whether it may be sent.
 */
#include "rooms/protocol/WireWriter.h"

#include <cmath>
#include <cstring>

#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/protocol/WireReader.h"

namespace smk::wire {

void WireWriter::U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void WireWriter::U32(uint32_t v) {
    // Lowest byte first: 0x12345678 goes out as 78 56 34 12, the order U32 in the reader expects.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
}

void WireWriter::F32(float v) {
    if (!std::isfinite(v)) ok_ = false;
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void WireWriter::Vec3(const Vector3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void WireWriter::Quat(const Quaternion& q) {
    F32(q.x);
    F32(q.y);
    F32(q.z);
    F32(q.w);
}

void WireWriter::Str(std::string_view s, size_t cap) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    // Uses the reader's own check, so both ends agree on which text is acceptable.
    if (s.size() > cap || !IsCleanUtf8(bytes)) {
        ok_ = false;
        return;
    }
    U16(static_cast<uint16_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void WireWriter::Bytes(std::span<const uint8_t> bytes, size_t cap) {
    if (bytes.empty() || bytes.size() > cap || bytes.size() > UINT8_MAX) {
        ok_ = false;
        return;
    }
    U8(static_cast<uint8_t>(bytes.size()));
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void WireWriter::Count8(size_t n, size_t cap) {
    // A count of 300 would be cut to 44 below, so the failure has to be set.
    if (n > cap || n > UINT8_MAX) ok_ = false;
    U8(static_cast<uint8_t>(n));
}

void WireWriter::Count16(size_t n, size_t cap) {
    if (n > cap || n > UINT16_MAX) ok_ = false;
    U16(static_cast<uint16_t>(n));
}

bool WireWriter::ok() const { return ok_ && bytes_.size() <= kMaxMessageBytes; }

}  // namespace smk::wire
