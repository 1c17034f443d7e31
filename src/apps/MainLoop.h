#pragma once
// The loop that calls the game's frame. On the desktop it is a plain loop; in a browser a page may
// never block, so the browser calls the same step once per animation frame and this returns at
// once (the step then owns everything it needs, on the heap).
#include <functional>

namespace smk {

// Calls `step` until it returns false. In a browser, returns before the first call; `done` runs
// when the step has returned false (also on the desktop, right before this returns).
void RunMainLoop(std::function<bool()> step, std::function<void()> done);

// Tells the page the run has ended with this exit code (a browser's test waits for it); nothing
// on the desktop, where the process's own exit code says it.
void ReportExit(int code);

// True when RunMainLoop returns before the loop ends (a browser).
bool MainLoopReturnsAtOnce();

}  // namespace smk
