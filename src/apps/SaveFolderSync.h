#pragma once
// In a browser the saves live in the page's IndexedDB: the save folder is mounted from it, and
// after a step in which any file there changed (each store commit writes one), the folder is
// written back, so a reload or a closed tab keeps what was committed. On the desktop the files
// are the saves and this does nothing.
#include <cstdint>
#include <map>
#include <string>

namespace smk {

class SaveFolderSync {
public:
    // Where the page mounts the saves (the game's XDG data folder there).
    static constexpr const char* kBrowserSaveFolder = "/saves";

    explicit SaveFolderSync(std::string folder = kBrowserSaveFolder);
    // Looks for changed files and, when there are any, asks the page to write the folder back.
    void AfterStep();

    struct FileState {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const FileState&) const = default;
    };
    using Snapshot = std::map<std::string, FileState>;
    // What the folder holds now (empty when it is missing).
    static Snapshot Take(const std::string& folder);

private:
    std::string folder_;
    Snapshot written_;
};

}  // namespace smk
