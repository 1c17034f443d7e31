#pragma once
// The store's write generation, kept outside the database beside the key file ("save.gen"): 8 bytes of
// generation (little-endian) followed by its 32-byte tag. A database whose generation is older than this
// file's was put back from an older copy. The file is written after each commit without its own sync: it
// may lag behind the database after a power cut (which is harmless), but it is never ahead of it.
#include <cstdint>
#include <filesystem>

#include "engine/store/RowSeal.h"

namespace smk {

class GenerationFile {
public:
    enum class State { Missing, Invalid, Valid };
    struct Reading {
        State state = State::Missing;
        std::uint64_t generation = 0;
    };

    // An empty path means no file (a store in memory): reads are Missing and writes do nothing.
    GenerationFile(std::filesystem::path path, const RowSeal& seal);
    ~GenerationFile();
    GenerationFile(const GenerationFile&) = delete;
    GenerationFile& operator=(const GenerationFile&) = delete;

    Reading Read() const;
    // False when it could not be written (the next commit tries again).
    bool Write(std::uint64_t generation);
    bool Enabled() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    const RowSeal& seal_;
    int fd_ = -1;
};

// The generation file of a store file: the same name with the extension ".gen" (save.db -> save.gen).
std::filesystem::path GenerationFilePathFor(const std::filesystem::path& storeFile);

}  // namespace smk
