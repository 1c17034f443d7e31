#pragma once
// The per-install secret that keys the integrity tags of the saved values. It lives in its own file beside
// the store (never inside it), is made from libsodium's random bytes on first use, and is never logged.
#include <array>
#include <cstddef>
#include <filesystem>

#include "engine/core/Log.h"

namespace smk {

class InstallKey {
public:
    static constexpr std::size_t kBytes = 32;

    // A key that lives only in memory (an in-memory store, or a folder where no key file can be written).
    static InstallKey Ephemeral();
    // Reads the key file, or creates it (mode 0600) when it is absent. A key file of the wrong size is
    // moved aside and replaced. When no file can be read or written the key is ephemeral and that is logged.
    static InstallKey LoadOrCreate(const std::filesystem::path& keyFile, Log& log);
    // The key file as it is, without creating or replacing it; false when it cannot be read whole.
    static bool LoadExisting(const std::filesystem::path& keyFile, InstallKey& key);

    InstallKey(const InstallKey& other) = default;
    InstallKey& operator=(const InstallKey& other) = default;
    ~InstallKey();

    const unsigned char* Data() const { return bytes_.data(); }
    bool Persistent() const { return persistent_; }

private:
    InstallKey() = default;
    static bool ReadExisting(const std::filesystem::path& keyFile, InstallKey& key, Log& log);
    static bool CreateNew(const std::filesystem::path& keyFile, InstallKey& key, Log& log);

    std::array<unsigned char, kBytes> bytes_{};
    bool persistent_ = false;
};

}  // namespace smk
