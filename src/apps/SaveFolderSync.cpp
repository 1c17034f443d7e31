/*
 * Compares snapshots of the save folder to find out when its files have changed. The constructor
 * records the starting state; in a browser build AfterStep takes a new snapshot and asks the page
 * to sync if it differs.
 */
#include "apps/SaveFolderSync.h"

#include <filesystem>
#include <system_error>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace smk {

// folder_ is declared before written_, so it is already set when Take reads it.
SaveFolderSync::SaveFolderSync(std::string folder) : folder_(std::move(folder)), written_(Take(folder_)) {}

SaveFolderSync::Snapshot SaveFolderSync::Take(const std::string& folder) {
    Snapshot out;
    std::error_code ec;
    // The error_code forms report a missing folder through ec instead of throwing, which ends the
    // loop.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        FileState state;
        state.size = it->file_size(ec);
        state.modified = static_cast<std::int64_t>(it->last_write_time(ec).time_since_epoch().count());
        out[it->path().string()] = state;
    }
    return out;
}

void SaveFolderSync::AfterStep() {
#ifdef __EMSCRIPTEN__
    Snapshot now = Take(folder_);
    // Paths are compared as well as sizes and times, so an added or removed file counts as a
    // change.
    if (now == written_) return;
    written_ = std::move(now);
    // The page's write-back queues itself behind one that is running (see scripts/web/shell.js).
    EM_ASM({ if (Module.smokelineSync) Module.smokelineSync(); });
#endif
}

}  // namespace smk
