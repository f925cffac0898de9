#include "Runner.h"

#include "Session.h"

#include <cmath>
#include <iostream>

namespace st::app {

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    Session session;
    if (int status = session.open(options, true, out, err)) return status;
    World& world = session.world();

    const float dt = static_cast<float>(1.0 / options.fps);
    const int64_t budget = options.frames ? *options.frames
                                          : static_cast<int64_t>(std::llround((options.seconds ? *options.seconds : 10.0) * options.fps));
    // A Quit control ends the run after its frame.
    int64_t frames = 0;
    while (frames < budget && !world.exitRequested()) {
        world.frame(dt);
        ++frames;
    }
    world.quit();
    session.flushTrace();

    // The summary goes to standard error when the trace takes standard output.
    session.printSummary(session.traceOut() == &out ? err : out, frames);
    return 0;
}

}  // namespace st::app
