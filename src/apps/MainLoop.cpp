#include "apps/MainLoop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace smk {

#ifdef __EMSCRIPTEN__
namespace {
struct BrowserLoop {
    std::function<bool()> step;
    std::function<int()> finish;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->step()) return;
    emscripten_cancel_main_loop();
    const int code = loop->finish ? loop->finish() : 0;
    // What the loop held (the game, its store) ends before the page hears of the end.
    delete loop;
    ReportExit(code);
}
}  // namespace

int RunMainLoop(std::function<bool()> step, std::function<int()> finish) {
    // The browser paces the calls to its display (0: every animation frame); main returns to it.
    auto* loop = new BrowserLoop{std::move(step), std::move(finish)};
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, false);
    return 0;
}

void ReportExit(int code) {
    EM_ASM({
        if (Module.smokelineSync) Module.smokelineSync();
        if (Module.onGameEnd) Module.onGameEnd($0);
    }, code);
}

bool MainLoopReturnsAtOnce() { return true; }
#else
int RunMainLoop(std::function<bool()> step, std::function<int()> finish) {
    while (step()) {
    }
    return finish ? finish() : 0;
}

void ReportExit(int) {}

bool MainLoopReturnsAtOnce() { return false; }
#endif

}  // namespace smk
