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
    // Without a budget a run lasts 10 s; the bot's, until it is done (at most half an hour).
    const double seconds = options.seconds ? *options.seconds : options.autoplay ? 1800.0 : 10.0;
    const int64_t budget = options.frames ? *options.frames : static_cast<int64_t>(std::llround(seconds * options.fps));
    // A Quit control ends the run after its frame.
    int64_t frames = 0;
    while (frames < budget && !world.exitRequested()) {
        world.frame(dt);
        ++frames;
    }
    world.quit();
    const bool traced = session.flushTrace(err);

    // The summary goes to standard error when the trace takes standard output.
    std::ostream& summary = session.traceOut() == &out ? err : out;
    session.printSummary(summary, frames);
    const int status = session.reportAutoplay(summary);
    return traced ? status : kExitTraceLost;
}

}  // namespace st::app
