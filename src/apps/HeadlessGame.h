#pragma once
#include <iosfwd>

#include "apps/CommandLine.h"

namespace smk {

// Runs the script of the command line, or the demo drive when there is none; returns the exit code.
int RunHeadless(const CommandLine& cl, std::ostream& out);
// The command line the run sets up with: the demo drive plays on a throw-away store unless --store
// names one, so watching the demo never banks its coins into the player's save nor changes the
// scene the player's next start opens.
CommandLine DemoStoreFor(const CommandLine& cl);

}  // namespace smk
