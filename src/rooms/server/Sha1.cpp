/*
 * Computes the 20-byte SHA-1 digest of a byte string in a single call. Sha1 copies the input, pads
 * the copy to whole 64-byte blocks and runs Compress over them in order, each block mixing into
 * the five-word state the one before left behind. No state outlives the call.
 */
#include "rooms/server/Sha1.h"

#include <vector>

namespace smk {

namespace {
constexpr size_t kBlockBytes = 64;
constexpr size_t kLengthBytes = 8;

// n has to stay within 1 to 31: at 0 the right shift would be by 32, which is undefined for a
// 32-bit value.
uint32_t Rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void Compress(std::array<uint32_t, 5>& h, const uint8_t* block) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) | (uint32_t(block[4 * i + 2]) << 8) |
               uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f = 0, k = 0;
        if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999u;
        else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1u;
        else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDCu;
        else f = b ^ c ^ d, k = 0xCA62C1D6u;
        const uint32_t t = Rotl(a, 5) + f + e + k + w[i];
        e = d, d = c, c = Rotl(b, 30), b = a, a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
}
}  // namespace

std::array<uint8_t, 20> Sha1(std::string_view bytes) {
    std::array<uint32_t, 5> h{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    const uint64_t bits = uint64_t(bytes.size()) * 8;
    // The padding must stop 8 bytes short of a block to leave room for the bit length. 3 input
    // bytes grow to 56, then 64; 56 input bytes no longer fit in one block and grow to 120, then
    // 128.
    data.push_back(0x80);
    while (data.size() % kBlockBytes != kBlockBytes - kLengthBytes) data.push_back(0);
    for (int i = 7; i >= 0; --i) data.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    for (size_t off = 0; off < data.size(); off += kBlockBytes) Compress(h, data.data() + off);
    std::array<uint8_t, 20> out{};
    for (size_t i = 0; i < 20; ++i) out[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

}  // namespace smk
