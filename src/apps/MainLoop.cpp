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
    std::function<void()> done;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->step()) return;
    emscripten_cancel_main_loop();
    if (loop->done) loop->done();
    delete loop;
}
}  // namespace

void RunMainLoop(std::function<bool()> step, std::function<void()> done) {
    // The browser paces the calls to its display (0: every animation frame); main returns to it.
    auto* loop = new BrowserLoop{std::move(step), std::move(done)};
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, false);
}

bool MainLoopReturnsAtOnce() { return true; }

void ReportExit(int code) {
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
}
#else
void RunMainLoop(std::function<bool()> step, std::function<void()> done) {
    while (step()) {
    }
    if (done) done();
}

bool MainLoopReturnsAtOnce() { return false; }

void ReportExit(int) {}
#endif

}  // namespace smk
