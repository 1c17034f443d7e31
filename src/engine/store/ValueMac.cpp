/*
 * Computes and checks a keyed tag over a key name, a type tag and a value's bytes. Rekey absorbs
 * the key into keyed_, and Compute carries on from a copy of that state, so one keying serves many
 * tags. After a Rekey, tags made under a different key no longer verify.
 */
#include "engine/store/ValueMac.h"

#include <cstdint>

namespace smk {

namespace {
constexpr std::size_t kLengthBytes = 4;
constexpr unsigned kBitsPerByte = 8;
constexpr std::uint32_t kByteMask = 0xFFu;

void AddLength(crypto_generichash_state& state, std::size_t length) {
    std::array<unsigned char, kLengthBytes> bytes{};
    auto value = static_cast<std::uint32_t>(length);
    for (std::size_t i = 0; i < kLengthBytes; ++i) {
        bytes[i] = static_cast<unsigned char>((value >> (kBitsPerByte * i)) & kByteMask);
    }
    crypto_generichash_update(&state, bytes.data(), bytes.size());
}

void AddBytes(crypto_generichash_state& state, std::string_view bytes) {
    // The length in front marks where each field ends, so bytes cannot move between the key name
    // and the value and still hash alike.
    AddLength(state, bytes.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
}  // namespace

ValueMac::ValueMac(const InstallKey& key) { Rekey(key); }

void ValueMac::Rekey(const InstallKey& key) {
    crypto_generichash_init(&keyed_, key.Data(), InstallKey::kBytes, kBytes);
}

ValueMac::~ValueMac() { sodium_memzero(&keyed_, sizeof(keyed_)); }

ValueMac::Tag ValueMac::Compute(std::string_view key, const StoredValue& value) const {
    crypto_generichash_state state = keyed_;
    AddBytes(state, key);
    unsigned char typeTag = value.TypeTag();
    crypto_generichash_update(&state, &typeTag, 1);
    AddBytes(state, value.Bytes());
    Tag tag{};
    crypto_generichash_final(&state, tag.data(), tag.size());
    // The working state derives from the key, so it is cleared like keyed_ in the destructor.
    sodium_memzero(&state, sizeof(state));
    return tag;
}

bool ValueMac::Verify(std::string_view key, const StoredValue& value, const unsigned char* tag,
                      std::size_t size) const {
    // The comparison below reads kBytes from tag, so any other size has to be refused first.
    if (tag == nullptr || size != kBytes) return false;
    Tag expected = Compute(key, value);
    return sodium_memcmp(expected.data(), tag, kBytes) == 0;
}

}  // namespace smk
