// Smokeline: the game. With a display it plays in a window (a script, when given, is drawn as it
// runs); with --headless, or with no display, it runs headless: the real engine with null render
// and audio back ends, printing one JSON line per result.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "apps/CommandLine.h"
#include "apps/DesktopGame.h"
#include "apps/HeadlessGame.h"
#include "apps/MainLoop.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    smk::CommandLine cl = smk::CommandLine::Parse(args);
    if (cl.help) {
        std::cout << smk::CommandLine::Usage();
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << "smokeline: " << cl.error << "\n" << smk::CommandLine::Usage();
        return 2;
    }
    if (cl.assets.empty()) {
        const char* env = std::getenv("SMOKELINE_ASSETS");
        cl.assets = env && *env ? env : SMK_ASSETS_DIR;
    }
    if (!cl.headless)
        if (std::optional<int> code = smk::RunDesktop(cl, std::cout)) return *code;
    const int code = smk::RunHeadless(cl, std::cout);
    smk::ReportExit(code);
    return code;
}
