/*
 * Stores a generation number and its tag as one fixed-size record and checks both when reading.
 * Read opens the file afresh each time, while Write keeps its descriptor open until a write fails
 * or the object is destroyed. Both handle the number byte by byte, lowest first, so the layout
 * does not depend on the machine, and both take the tag from the same RowSeal, which must outlive
 * the object.
 */
#include "engine/store/GenerationFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace smk {

namespace {
constexpr mode_t kFileMode = 0600;
constexpr std::size_t kGenerationBytes = sizeof(std::uint64_t);
constexpr std::size_t kRecordBytes = kGenerationBytes + RowSeal::kTagBytes;
constexpr unsigned kBitsPerByte = 8;
constexpr const char* kGenerationExtension = ".gen";
using Record = std::array<unsigned char, kRecordBytes>;
}  // namespace

std::filesystem::path GenerationFilePathFor(const std::filesystem::path& storeFile) {
    std::filesystem::path file = storeFile;
    file.replace_extension(kGenerationExtension);
    return file;
}

GenerationFile::GenerationFile(std::filesystem::path path, const RowSeal& seal)
    : path_(std::move(path)), seal_(seal) {}

GenerationFile::~GenerationFile() {
    if (fd_ >= 0) ::close(fd_);
}

GenerationFile::Reading GenerationFile::Read() const {
    Reading reading;
    if (!Enabled()) return reading;
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open reads as Missing whatever the cause; Invalid is kept for a file that did open.
    if (fd < 0) return reading;
    Record record{};
    // The spare byte exposes a file that is too long: 41 bytes read against a record of 40 is
    // Invalid, as is a short one.
    std::array<unsigned char, kRecordBytes + 1> buffer{};
    std::size_t got = 0;
    while (got < buffer.size()) {
        ssize_t n = ::pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    reading.state = GenerationFile::State::Invalid;
    if (got != kRecordBytes) return reading;
    std::copy(buffer.begin(), buffer.begin() + kRecordBytes, record.begin());
    std::uint64_t generation = 0;
    // Bytes 2, 1 and then zeros give 2 + 1 * 256 = 258.
    for (std::size_t i = 0; i < kGenerationBytes; ++i)
        generation |= static_cast<std::uint64_t>(record[i]) << (kBitsPerByte * i);
    RowSeal::Tag expected = seal_.GenerationTag(generation);
    if (!RowSeal::SameTag(expected.data(), record.data() + kGenerationBytes, RowSeal::kTagBytes)) return reading;
    reading.state = State::Valid;
    reading.generation = generation;
    return reading;
}

bool GenerationFile::Write(std::uint64_t generation) {
    if (!Enabled()) return true;
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd_ < 0) return false;
    Record record{};
    for (std::size_t i = 0; i < kGenerationBytes; ++i)
        record[i] = static_cast<unsigned char>(generation >> (kBitsPerByte * i));
    RowSeal::Tag tag = seal_.GenerationTag(generation);
    std::copy(tag.begin(), tag.end(), record.begin() + kGenerationBytes);
    ssize_t n = ::pwrite(fd_, record.data(), record.size(), 0);
    if (n == static_cast<ssize_t>(record.size())) return true;
    ::close(fd_);
    // Forgetting the descriptor makes the next Write open the file again, and keeps the destructor
    // from closing it twice.
    fd_ = -1;
    return false;
}

}  // namespace smk
