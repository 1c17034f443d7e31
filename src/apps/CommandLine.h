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
    std::optional<uint64_t> seed;
    std::string error;  // set when the command line is not understood

    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace smk
