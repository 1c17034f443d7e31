/*
 * Masks saved values and computes the tags that expose a change to them. Rekey derives one key for
 * masking and one for tagging from the install secret, and must have run before anything else,
 * which the constructor ensures. Each tag starts from a copy of the keyed hash state, takes a
 * domain byte and then its fields in a fixed order. Row tags cover the masked bytes, so a row can
 * be verified before it is unmasked.
 */
#include "engine/store/RowSeal.h"

#include <algorithm>

namespace smk {

namespace {
// Changing this context or the two key ids derives other keys, and rows already saved would
// neither verify nor unmask.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "SMKsave1";
constexpr std::uint64_t kMaskKeyId = 1;
constexpr std::uint64_t kTagKeyId = 2;
// The first byte of every tagged string says what it tags, so a row tag can never pass as a manifest tag.
constexpr unsigned char kRowDomain = 'R';
constexpr unsigned char kManifestDomain = 'M';
constexpr unsigned char kGenerationDomain = 'G';
constexpr unsigned char kNonceDomain = 'N';
constexpr unsigned kBitsPerByte = 8;

// Feeds the low `bytes` bytes, least significant first, so the hash does not depend on the
// machine's byte order: 258 in 4 bytes goes in as 2, 1, 0, 0. `bytes` must not exceed 8.
void AddNumber(crypto_generichash_state& state, std::uint64_t value, std::size_t bytes) {
    std::array<unsigned char, sizeof(std::uint64_t)> out{};
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (kBitsPerByte * i));
    crypto_generichash_update(&state, out.data(), bytes);
}

void AddBytes(crypto_generichash_state& state, std::string_view bytes) {
    // The length prefix marks where a field ends, so bytes cannot shift between neighbouring
    // fields and still hash alike.
    AddNumber(state, bytes.size(), sizeof(std::uint32_t));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
}  // namespace

RowSeal::RowSeal(const InstallKey& key) { Rekey(key); }

void RowSeal::Rekey(const InstallKey& key) {
    std::array<unsigned char, crypto_kdf_KEYBYTES> master{};
    static_assert(InstallKey::kBytes == crypto_kdf_KEYBYTES);
    std::copy(key.Data(), key.Data() + InstallKey::kBytes, master.begin());
    crypto_kdf_derive_from_key(maskKey_.data(), maskKey_.size(), kMaskKeyId, kKdfContext, master.data());
    std::array<unsigned char, crypto_generichash_KEYBYTES> tagKey{};
    crypto_kdf_derive_from_key(tagKey.data(), tagKey.size(), kTagKeyId, kKdfContext, master.data());
    // The state absorbs the tag key once, so the key itself need not be kept.
    crypto_generichash_init(&keyed_, tagKey.data(), tagKey.size(), kTagBytes);
    sodium_memzero(master.data(), master.size());
    sodium_memzero(tagKey.data(), tagKey.size());
}

RowSeal::~RowSeal() {
    sodium_memzero(maskKey_.data(), maskKey_.size());
    // The prepared state can make valid tags just as the key could, so it is wiped too.
    sodium_memzero(&keyed_, sizeof(keyed_));
}

void RowSeal::Keyed(crypto_generichash_state& state, unsigned char domain) const {
    state = keyed_;
    crypto_generichash_update(&state, &domain, 1);
}

// The nonce is an unkeyed hash of generation and key name, so nothing extra has to be stored to
// unmask. The same pair gives the same key stream: two different values masked under one pair
// would reveal their XOR, so a new value needs a new generation.
void RowSeal::Mask(std::string_view key, std::uint64_t generation, std::string& bytes) const {
    if (bytes.empty()) return;
    std::array<unsigned char, crypto_stream_xchacha20_NONCEBYTES> nonce{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, nonce.size());
    crypto_generichash_update(&state, &kNonceDomain, 1);
    AddNumber(state, generation, sizeof(generation));
    AddBytes(state, key);
    crypto_generichash_final(&state, nonce.data(), nonce.size());
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    crypto_stream_xchacha20_xor(data, data, bytes.size(), nonce.data(), maskKey_.data());
}

RowSeal::Tag RowSeal::RowTag(std::string_view key, std::uint8_t typeTag, std::uint64_t generation,
                             std::string_view masked) const {
    crypto_generichash_state state;
    Keyed(state, kRowDomain);
    AddBytes(state, key);
    // Tagging the type stops four stored bytes of an int from being accepted as a float.
    crypto_generichash_update(&state, &typeTag, 1);
    AddNumber(state, generation, sizeof(generation));
    AddBytes(state, masked);
    Tag tag{};
    crypto_generichash_final(&state, tag.data(), tag.size());
    return tag;
}

bool RowSeal::VerifyRow(std::string_view key, std::uint8_t typeTag, std::uint64_t generation,
                        std::string_view masked, const unsigned char* tag, std::size_t size) const {
    // The size is checked first because the comparison reads kTagBytes from `tag`.
    if (tag == nullptr || size != kTagBytes) return false;
    Tag expected = RowTag(key, typeTag, generation, masked);
    return SameTag(expected.data(), tag, kTagBytes);
}

// Every field here has a fixed width, so no length prefixes are needed.
RowSeal::Tag RowSeal::ManifestTag(std::uint64_t generation, std::uint64_t rows, const Tag& digest) const {
    crypto_generichash_state state;
    Keyed(state, kManifestDomain);
    AddNumber(state, generation, sizeof(generation));
    AddNumber(state, rows, sizeof(rows));
    crypto_generichash_update(&state, digest.data(), digest.size());
    Tag tag{};
    crypto_generichash_final(&state, tag.data(), tag.size());
    return tag;
}

RowSeal::Tag RowSeal::GenerationTag(std::uint64_t generation) const {
    crypto_generichash_state state;
    Keyed(state, kGenerationDomain);
    AddNumber(state, generation, sizeof(generation));
    Tag tag{};
    crypto_generichash_final(&state, tag.data(), tag.size());
    return tag;
}

bool RowSeal::SameTag(const unsigned char* a, const unsigned char* b, std::size_t size) {
    return sodium_memcmp(a, b, size) == 0;
}

}  // namespace smk
