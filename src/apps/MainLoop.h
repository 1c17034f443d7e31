#pragma once
// The loop that calls the game's frame. On the desktop it is a plain loop; in a browser a page may
// never block, so the browser calls the same step once per animation frame and this returns at
// once (the step then owns everything it needs, on the heap).
#include <functional>

namespace smk {

// Calls `step` until it returns false, then `finish`, which gives the exit code. On the desktop
// that code is returned; in a browser this returns 0 before the first step, and the code is
// reported to the page (ReportExit) once `finish` and everything the loop held have ended.
int RunMainLoop(std::function<bool()> step, std::function<int()> finish);

// Tells the page the run has ended with this exit code, after writing the saves back one last
// time (a browser's test waits for both); nothing on the desktop, where the process's own exit
// code says it.
void ReportExit(int code);

// True when RunMainLoop returns before the loop ends (a browser).
bool MainLoopReturnsAtOnce();

}  // namespace smk
