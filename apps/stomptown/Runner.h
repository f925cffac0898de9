// Runs the game headless: a fixed frame time, seeded random numbers, scripted input, a trace,
// and a summary of the run at the end.
#pragma once

#include "Options.h"

#include <iosfwd>

namespace st::app {

// Returns the program's exit status.
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace st::app
