/*
 * Builds the paths of the save file and its key file. StorePathFor works from the two values it is
 * given and creates nothing; DefaultStorePath passes it the process's environment and then makes
 * the parent folders. The user database is asked only when no usable home value is given.
 */
#include "engine/store/StorePath.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace smk {

namespace {
constexpr std::size_t kPasswdBuffer = 4096;

bool Usable(const char* value) { return value != nullptr && value[0] != '\0'; }

// Without $HOME the account's home folder from the user database, as the XDG rules expect.
std::filesystem::path AccountHome() {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, kPasswdBuffer> buffer{};
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        Usable(found->pw_dir)) {
        // The returned path is built here from pw_dir, whose text lives in the local buffer and
        // would not outlast this function.
        return found->pw_dir;
    }
    return {};
}
}  // namespace

std::filesystem::path StorePathFor(const char* xdgDataHome, const char* home) {
    std::filesystem::path base;
    // The XDG rules ignore a relative $XDG_DATA_HOME.
    if (Usable(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        base = xdgDataHome;
    } else {
        std::filesystem::path homeFolder = Usable(home) ? std::filesystem::path(home) : AccountHome();
        base = homeFolder / ".local" / "share";
    }
    return base / kStoreFolderName / kStoreFileName;
}

std::filesystem::path DefaultStorePath() {
    std::filesystem::path path = StorePathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::error_code ec;
    // With an error_code a failed creation does not throw, and the path is returned either way.
    std::filesystem::create_directories(path.parent_path(), ec);
    return path;
}

std::filesystem::path KeyFilePathFor(const std::filesystem::path& storeFile) {
    std::filesystem::path key = storeFile;
    key.replace_extension(kStoreKeyExtension);
    return key;
}

}  // namespace smk
