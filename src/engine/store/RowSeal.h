#pragma once
// How a saved value sits in the file and in memory: its canonical bytes are masked with a key stream
// (XChaCha20 keyed from the per-install secret, the nonce taken from the key name and the write
// generation), and the masked bytes are tagged (keyed BLAKE2b-256 over key, type, generation and masked
// bytes). So no page of the database, of SQLite's cache or of the store's own memory holds a value in the
// clear, and a value cannot be changed without its tag failing. The same seal tags the manifest (the
// digest of every row's tag at a generation) and the generation kept beside the key file.
// The byte layouts are part of the save file format (docs/save-format.md).
#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/InstallKey.h"

namespace smk {

class RowSeal {
public:
    static constexpr std::size_t kTagBytes = crypto_generichash_BYTES;
    using Tag = std::array<unsigned char, kTagBytes>;

    explicit RowSeal(const InstallKey& key);
    // Switches to another install secret (the key file became readable after the game started).
    void Rekey(const InstallKey& key);
    ~RowSeal();
    RowSeal(const RowSeal&) = delete;
    RowSeal& operator=(const RowSeal&) = delete;

    // Masks or unmasks (the same operation) `bytes` in place for that key at that generation.
    void Mask(std::string_view key, std::uint64_t generation, std::string& bytes) const;
    Tag RowTag(std::string_view key, std::uint8_t typeTag, std::uint64_t generation, std::string_view masked) const;
    bool VerifyRow(std::string_view key, std::uint8_t typeTag, std::uint64_t generation, std::string_view masked,
                   const unsigned char* tag, std::size_t size) const;
    Tag ManifestTag(std::uint64_t generation, std::uint64_t rows, const Tag& digest) const;
    Tag GenerationTag(std::uint64_t generation) const;

    // Constant-time comparison of two tags.
    static bool SameTag(const unsigned char* a, const unsigned char* b, std::size_t size);

private:
    void Keyed(crypto_generichash_state& state, unsigned char domain) const;

    // Separate keys for masking and tagging, both derived from the install secret.
    std::array<unsigned char, crypto_stream_xchacha20_KEYBYTES> maskKey_{};
    crypto_generichash_state keyed_;
};

}  // namespace smk
