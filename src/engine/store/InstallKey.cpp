#include "engine/store/InstallKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/store/AsideName.h"

namespace smk {

namespace {
constexpr mode_t kKeyFileMode = 0600;

bool EnsureSodium(Log& log) {
    if (sodium_init() < 0) {
        log.Error("Saved state: the crypto library could not start");
        return false;
    }
    return true;
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

InstallKey::~InstallKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

InstallKey InstallKey::Ephemeral() {
    InstallKey key;
    if (sodium_init() >= 0) randombytes_buf(key.bytes_.data(), key.bytes_.size());
    return key;
}

bool InstallKey::ReadExisting(const std::filesystem::path& keyFile, InstallKey& key, Log& log) {
    int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<unsigned char, kBytes + 1> buffer{};
    std::size_t got = 0;
    while (got < buffer.size()) {
        ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bool ok = got == kBytes;
    if (ok) {
        std::memcpy(key.bytes_.data(), buffer.data(), kBytes);
    } else {
        std::filesystem::path aside = AsideFileName(keyFile, "corrupt");
        std::error_code ec;
        std::filesystem::rename(keyFile, aside, ec);
        log.Warning("Saved state key file has the wrong size and was moved aside to " + aside.filename().string());
    }
    sodium_memzero(buffer.data(), buffer.size());
    return ok;
}

// Puts the finished temporary key file in place. A link fails when another process placed its key
// first, and then that key is the one to use. A file system without hard links (emscripten's refuse
// them) takes a rename instead, unless a key appeared meanwhile: a key file that exists is never
// replaced, or the values it sealed would stop verifying.
bool InstallKey::PlaceKeyFile(const std::filesystem::path& temp, const std::filesystem::path& keyFile,
                              Placing placing, InstallKey& key, Log& log, std::string& failure, bool& readWinner) {
    if (placing == Placing::Link) {
        if (::link(temp.c_str(), keyFile.c_str()) == 0) return true;
        if (errno == EEXIST) {
            readWinner = true;
            return ReadExisting(keyFile, key, log);
        }
    }
    std::error_code ec;
    if (std::filesystem::exists(keyFile, ec)) {
        readWinner = true;
        return ReadExisting(keyFile, key, log);
    }
    if (::rename(temp.c_str(), keyFile.c_str()) == 0) return true;
    failure = ErrnoText();
    return false;
}

// Writes a fresh key to a temporary file and then puts it in place, so a second process starting at
// the same moment either wins the race or reads the finished key of the winner, never a half-written one.
bool InstallKey::CreateNew(const std::filesystem::path& keyFile, InstallKey& key, Log& log, Placing placing) {
    randombytes_buf(key.bytes_.data(), key.bytes_.size());
    std::filesystem::path temp = keyFile;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kKeyFileMode);
    if (fd < 0) {
        log.Warning("Saved state key file could not be created (" + ErrnoText() + ")");
        return false;
    }
    bool ok = ::fchmod(fd, kKeyFileMode) == 0 && WriteAll(fd, key.bytes_.data(), kBytes) && ::fsync(fd) == 0;
    std::string failure = ok ? std::string() : ErrnoText();
    ::close(fd);
    bool readWinner = false;
    if (ok) ok = PlaceKeyFile(temp, keyFile, placing, key, log, failure, readWinner);
    ::unlink(temp.c_str());
    if (readWinner) return ok;
    if (!ok) {
        log.Warning("Saved state key file could not be written (" + failure + ")");
    } else {
        log.Info("Saved state key file created at " + keyFile.string());
    }
    return ok;
}

bool InstallKey::LoadExisting(const std::filesystem::path& keyFile, InstallKey& key) {
    if (sodium_init() < 0) return false;
    int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<unsigned char, kBytes + 1> buffer{};
    std::size_t got = 0;
    while (got < buffer.size()) {
        ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const bool ok = got == kBytes;
    if (ok) {
        std::memcpy(key.bytes_.data(), buffer.data(), kBytes);
        key.persistent_ = true;
    }
    sodium_memzero(buffer.data(), buffer.size());
    return ok;
}

InstallKey InstallKey::LoadOrCreate(const std::filesystem::path& keyFile, Log& log) {
    return LoadOrCreate(keyFile, log, Placing::Link);
}

InstallKey InstallKey::LoadOrCreate(const std::filesystem::path& keyFile, Log& log, Placing placing) {
    InstallKey key;
    if (!EnsureSodium(log)) return key;
    key.persistent_ = ReadExisting(keyFile, key, log) || CreateNew(keyFile, key, log, placing);
    if (!key.persistent_) {
        randombytes_buf(key.bytes_.data(), key.bytes_.size());
        log.Warning("Saved state uses a key for this run only; values written now will not verify next run");
    }
    return key;
}

}  // namespace smk
