// Runs the game in a window: real frame time with vsync, the renderer, the audio device and
// the input devices; or, with --screenshot, a few frames at a fixed frame time saved as a PNG.
#pragma once

#include "Options.h"

#include <iosfwd>

namespace st::app {

// Returns the program's exit status (4 when no window can be opened).
int runWindowed(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace st::app
