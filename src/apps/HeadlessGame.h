#pragma once
#include <iosfwd>

#include "apps/CommandLine.h"

namespace smk {

// Runs the script of the command line, or the demo drive when there is none; returns the exit code.
int RunHeadless(const CommandLine& cl, std::ostream& out);

}  // namespace smk
