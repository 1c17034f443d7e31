#pragma once
// The per-install secret that keys the integrity tags of the saved values. It lives in its own file beside
// the store (never inside it), is made from libsodium's random bytes on first use, and is never logged.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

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
    // How a fresh key file is put in place: linked (so a second process never overwrites the first's
    // key), or renamed, where the file system has no hard links (a browser's). Linking falls back to
    // renaming when the file system refuses the link.
    enum class Placing { Link, Rename };
    static InstallKey LoadOrCreate(const std::filesystem::path& keyFile, Log& log, Placing placing);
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
    static bool CreateNew(const std::filesystem::path& keyFile, InstallKey& key, Log& log, Placing placing);
    static bool PlaceKeyFile(const std::filesystem::path& temp, const std::filesystem::path& keyFile, Placing placing,
                             InstallKey& key, Log& log, std::string& failure, bool& readWinner);

    std::array<unsigned char, kBytes> bytes_{};
    bool persistent_ = false;
};

}  // namespace smk
