#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace smk {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string script;
    std::string store;
    std::string settings;
    std::string assets;
    // The scene to start at instead of the boot scene (a name or a build index).
    std::string scene;
    // The graphics quality level instead of the one chosen from the device ("low", "medium", "high").
    std::string quality;
    std::optional<uint64_t> seed;
    // The window: runs of N frames (then exit), a picture of the last frame, its size and mode.
    std::optional<int> frames;
    std::string screenshot;
    bool fullScreen = false;
    int width = 0;   // 0: the default window size
    int height = 0;
    std::string error;  // set when the command line is not understood

    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace smk
