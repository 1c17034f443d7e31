#pragma once
// The integrity tag of a saved value: keyed BLAKE2b-256 (libsodium crypto_generichash) over the key name,
// the type tag and the value's canonical bytes, so a value edited outside the game, moved to another key or
// given another type no longer verifies. The byte layout is documented in docs/save-format.md.
#include <sodium.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/store/InstallKey.h"
#include "engine/store/StoredValue.h"

namespace smk {

class ValueMac {
public:
    static constexpr std::size_t kBytes = crypto_generichash_BYTES;
    using Tag = std::array<unsigned char, kBytes>;

    explicit ValueMac(const InstallKey& key);
    void Rekey(const InstallKey& key);
    ~ValueMac();
    ValueMac(const ValueMac&) = delete;
    ValueMac& operator=(const ValueMac&) = delete;

    Tag Compute(std::string_view key, const StoredValue& value) const;
    // Constant-time comparison of a stored tag against the expected one.
    bool Verify(std::string_view key, const StoredValue& value, const unsigned char* tag, std::size_t size) const;

private:
    // The hash state right after keying, copied for every tag so the key is not re-processed each time.
    crypto_generichash_state keyed_;
};

}  // namespace smk
