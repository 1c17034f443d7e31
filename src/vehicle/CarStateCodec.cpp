/*
 * Converts a car state to and from a fixed 69-byte layout: 17 floats of four bytes, then one byte
 * of flags. Out and In handle single values and remember in `ok` whether any float was not finite,
 * so the check is made once at the end. EncodeCarState and DecodeCarState must go through the
 * fields in the same order, because nothing in the bytes names them.
 */
#include "vehicle/CarStateCodec.h"

#include <cmath>
#include <cstring>

namespace smk {

namespace {
constexpr uint8_t kNitroBit = 1u << 0;
constexpr uint8_t kHeadlightsBit = 1u << 1;
constexpr uint8_t kBrakeLightsBit = 1u << 2;
constexpr uint8_t kReverseLightsBit = 1u << 3;
constexpr uint8_t kKnownBits = kNitroBit | kHeadlightsBit | kBrakeLightsBit | kReverseLightsBit;
constexpr int kBitsPerByte = 8;

// Little-endian on every machine, so two players on different hardware read the same car.
class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // Shifting the integer fixes the byte order whatever the machine's own: 1.0f is 0x3F800000 and
    // goes out as 00 00 80 3F. A bad value is still written, and only marks the whole result as
    // unusable.
    void F(float v) {
        if (!std::isfinite(v)) ok = false;
        uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (kBitsPerByte * i)));
    }
    void V(const Vector3& v) { F(v.x); F(v.y); F(v.z); }
    bool ok = true;

private:
    std::vector<uint8_t>& bytes_;
};

// Does no bounds checks of its own, so the caller must have checked the length before the first
// read.
class In {
public:
    explicit In(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    float F() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (kBitsPerByte * i);
        pos_ += 4;
        float v = 0.f;
        std::memcpy(&v, &u, sizeof v);
        if (!std::isfinite(v)) ok = false;
        return v;
    }
    Vector3 V() {
        // Declarators are evaluated left to right, which keeps the reads in x, y, z order;
        // function arguments would give no such guarantee.
        const float x = F(), y = F(), z = F();
        return {x, y, z};
    }
    uint8_t U8() { return bytes_[pos_++]; }
    bool ok = true;

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};
}  // namespace

std::vector<uint8_t> EncodeCarState(const CarState& s) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kCarStateBytes);
    Out out(bytes);
    out.V(s.position);
    out.F(s.rotation.x);
    out.F(s.rotation.y);
    out.F(s.rotation.z);
    out.F(s.rotation.w);
    out.V(s.velocity);
    out.V(s.angularVelocity);
    out.F(s.inputs.throttle);
    out.F(s.inputs.brake);
    out.F(s.inputs.steer);
    out.F(s.inputs.handbrake);
    bytes.push_back(static_cast<uint8_t>((s.inputs.nitro ? kNitroBit : 0) | (s.lights.headlights ? kHeadlightsBit : 0) |
                                         (s.lights.brakeLights ? kBrakeLightsBit : 0) |
                                         (s.lights.reverseLights ? kReverseLightsBit : 0)));
    if (!out.ok) bytes.clear();
    return bytes;
}

std::optional<CarState> DecodeCarState(std::span<const uint8_t> bytes) {
    // In's unchecked reads rely on this exact length.
    if (bytes.size() != kCarStateBytes) return std::nullopt;
    In in(bytes);
    CarState s;
    s.position = in.V();
    const float x = in.F(), y = in.F(), z = in.F(), w = in.F();
    s.rotation = Quaternion(x, y, z, w);
    s.velocity = in.V();
    s.angularVelocity = in.V();
    s.inputs.throttle = in.F();
    s.inputs.brake = in.F();
    s.inputs.steer = in.F();
    s.inputs.handbrake = in.F();
    const uint8_t bits = in.U8();
    // A flag byte of 0x12 is refused, since 0x10 lies outside the four known bits (0x0F), even
    // though 0x02 alone means headlights.
    if (!in.ok || (bits & ~kKnownBits)) return std::nullopt;
    s.inputs.nitro = bits & kNitroBit;
    s.lights.headlights = bits & kHeadlightsBit;
    s.lights.brakeLights = bits & kBrakeLightsBit;
    s.lights.reverseLights = bits & kReverseLightsBit;
    return s;
}

}  // namespace smk
