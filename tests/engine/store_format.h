#pragma once
// The saved state's file format written out a second time, straight from docs/save-format.md, so the
// tests check the documented layout and not the store's own code: the keys derived from the install
// secret, the mask of a value and the tag of a row.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace smk::store_format {

inline constexpr char kContext[crypto_kdf_CONTEXTBYTES + 1] = "SMKsave1";

inline void AddNumber(crypto_generichash_state& state, std::uint64_t value, std::size_t bytes) {
    unsigned char out[8] = {};
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
    crypto_generichash_update(&state, out, bytes);
}

inline void AddBytes(crypto_generichash_state& state, std::string_view bytes) {
    AddNumber(state, bytes.size(), 4);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Masks or unmasks the value bytes of row `key` at `generation`, given the 32 bytes of the key file.
inline std::string Unmask(const std::string& installKey, std::string_view key, std::uint64_t generation,
                          std::string bytes) {
    if (sodium_init() < 0 || installKey.size() != crypto_kdf_KEYBYTES) return {};
    unsigned char maskKey[crypto_stream_xchacha20_KEYBYTES];
    crypto_kdf_derive_from_key(maskKey, sizeof(maskKey), 1, kContext,
                               reinterpret_cast<const unsigned char*>(installKey.data()));
    unsigned char nonce[crypto_stream_xchacha20_NONCEBYTES];
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, sizeof(nonce));
    const unsigned char domain = 'N';
    crypto_generichash_update(&state, &domain, 1);
    AddNumber(state, generation, 8);
    AddBytes(state, key);
    crypto_generichash_final(&state, nonce, sizeof(nonce));
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    crypto_stream_xchacha20_xor(data, data, bytes.size(), nonce, maskKey);
    return bytes;
}

inline std::string RowTag(const std::string& installKey, std::string_view key, int typeTag,
                          std::uint64_t generation, std::string_view masked) {
    if (sodium_init() < 0 || installKey.size() != crypto_kdf_KEYBYTES) return {};
    unsigned char tagKey[crypto_generichash_KEYBYTES];
    crypto_kdf_derive_from_key(tagKey, sizeof(tagKey), 2, kContext,
                               reinterpret_cast<const unsigned char*>(installKey.data()));
    crypto_generichash_state state;
    crypto_generichash_init(&state, tagKey, sizeof(tagKey), crypto_generichash_BYTES);
    const unsigned char domain = 'R';
    crypto_generichash_update(&state, &domain, 1);
    AddBytes(state, key);
    const auto type = static_cast<unsigned char>(typeTag);
    crypto_generichash_update(&state, &type, 1);
    AddNumber(state, generation, 8);
    AddBytes(state, masked);
    std::string tag(crypto_generichash_BYTES, '\0');
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(tag.data()), tag.size());
    return tag;
}

}  // namespace smk::store_format
