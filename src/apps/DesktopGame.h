#pragma once
// The game in a window: SDL2, the OpenGL renderer, OpenAL sound and the player's controls around
// the same engine the headless runner drives.
#include <iosfwd>
#include <optional>

#include "apps/CommandLine.h"

namespace smk {

// Plays in a window: the first scene (or the command line's script, drawn as it runs), until the
// window is closed or the --frames count is reached. Returns the exit code, or nothing when no
// window can open here (no display, no OpenGL 3.3), so the caller can play headless instead.
std::optional<int> RunDesktop(const CommandLine& cl, std::ostream& out);

// True when the environment names a display to open a window on.
bool HasDisplay();

}  // namespace smk
