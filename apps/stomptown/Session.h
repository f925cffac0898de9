// What headless and windowed runs share: the trace file, the input script, the host with the
// game's types, the sound library, the project and the first scene.
#pragma once

#include "Options.h"
#include "apps/autoplay/AutoPlayer.h"
#include "engine/core/Trace.h"
#include "engine/host/Host.h"
#include "engine/platform/InputScript.h"

#include <fstream>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace st::app {

// Counts the trace's events for the run's summary, and says at once on `warnings` what an input
// script line did not do ("input" events).
struct TraceTally {
    std::map<std::string, int> byType;
    std::vector<std::string> errors;
    std::vector<std::string> lastLogs;
    std::ostream* warnings = nullptr;
    void add(const Json& e);
};

// Exit statuses beyond 0..4: the bot played no level to its end; the trace was not written.
constexpr int kExitUnfinished = 5;
constexpr int kExitTraceLost = 6;

class Session {
public:
    // Sets everything up and loads the first scene. Returns 0, or the exit status after one
    // line on `err`: 2 for a bad trace path or input script, 3 for content that cannot load.
    int open(const Options& options, bool headless, std::ostream& out, std::ostream& err);

    Host& host() { return *host_; }
    World& world() { return host_->world(); }
    TraceTally& tally() { return tally_; }
    std::ostream* traceOut() const { return traceOut_; }
    // Flushes the trace; false when any of it could not be written (a full disk, /dev/full),
    // with the reason on `err`.
    bool flushTrace(std::ostream& err);
    // The bot, on --autoplay runs.
    autoplay::AutoPlayer* autoplayer() const { return autoplayer_; }
    // The bot's outcome line; the exit status: 1 for a lost level, 5 when no level was played to
    // its end (a frame budget too short, a stall), else 0.
    int reportAutoplay(std::ostream& out) const;
    // Prints the frames, the game clock, the scene, the live objects and routines, event counts,
    // the last log lines and errors.
    void printSummary(std::ostream& out, int64_t frames);

private:
    std::ofstream traceFile_;
    std::string traceFileName_;
    std::ostream* traceOut_ = nullptr;
    std::unique_ptr<Host> host_;
    TraceTally tally_;
    autoplay::AutoPlayer* autoplayer_ = nullptr;
};

}  // namespace st::app
