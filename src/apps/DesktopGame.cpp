#include "apps/DesktopGame.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "apps/MainLoop.h"
#include "apps/WindowedGame.h"
#include "desktop/SdlWindow.h"

namespace smk {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
#endif
}

std::optional<int> RunDesktop(const CommandLine& cl, std::ostream& out) {
    if (!HasDisplay()) return std::nullopt;
    WindowOptions options;
    if (cl.width > 0) options.width = cl.width;
    if (cl.height > 0) options.height = cl.height;
    options.fullScreen = cl.fullScreen;
    // Counted runs measure and capture: they are not held back to the screen's refresh.
    options.vsync = !cl.frames.has_value();
    std::string error;
    auto window = SdlWindow::Open(options, error);
    if (!window) {
        std::cerr << "[info] " << error << "\n";
        return std::nullopt;
    }
    auto game = std::make_shared<WindowedGame>(cl, out);
    try {
        if (!game->Open(std::move(window))) {
            ReportExit(game->exitCode());
            return game->exitCode();
        }
    } catch (const std::exception& e) {
        // The renderer's own shaders failing to build: nothing can be drawn on this machine.
        std::cerr << "[error] " << e.what() << "\n";
        ReportExit(1);
        return 1;
    }
    // The loop holds the game; in a browser it outlives this call and ends with the loop.
    return RunMainLoop([game] { return game->Step(); }, [game] { return game->Finish(); });
}

}  // namespace smk
