/*
 * Plays one windowed run from start to exit status. The options become client settings, a session
 * loads the first scene, and a client drives the session's world until its loop ends. The trace is
 * then flushed, and the timing figures, the event summary and the bot's outcome are printed. A
 * failure on the way returns early with its own status, so the summary appears only after a run
 * that went through.
 */
#include "WindowedRunner.h"

#include "Session.h"
#include "engine/platform/DataDir.h"
#include "engine/client/Client.h"
#include "engine/client/ResidentMemory.h"

#include <cstdio>
#include <iostream>

namespace st::app {

namespace {

ClientOptions clientOptions(const Options& o, Session& session) {
    ClientOptions c;
    c.window.width = o.width;
    c.window.height = o.height;
    c.window.fullscreen = o.fullscreen;
    c.audio = o.audio;
    c.frames = o.frames;
    c.seconds = o.seconds;
    c.measure = o.stats;
    c.dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    if (!o.screenshotFile.empty()) {
        // The same picture every time: fixed frames, no waiting for the display, no suspending.
        c.screenshotPath = o.screenshotFile;
        // Three frames is the default only when neither limit was given. With seconds alone the
        // frame count stays empty, and drawLastFrameOnly below turns out false.
        if (!c.frames && !c.seconds) c.frames = 3;
        c.fixedFrameTime = 1.0 / o.fps;
        c.drawLastFrameOnly = c.frames.has_value();
        c.window.vsync = false;
        c.window.resizable = false;
        c.suspendable = false;
    }
    // With vsync on, the mean frame would show the display's refresh interval instead of the cost
    // of the work.
    if (o.stats) c.window.vsync = false;
    if (!o.recordFile.empty()) {
        c.recordPath = o.recordFile;
        c.recordHeader = "stomptown input recorded in a window; replay with\n  stomptown --headless --seed " +
                         std::to_string(o.seed) + (o.scene.empty() ? "" : " --scene " + o.scene) + " --input " + o.recordFile;
    }
    // The listener keeps a pointer into the session, so the session must outlive the client;
    // runWindowed declares it first for that.
    TraceTally* tally = &session.tally();
    c.traceListener = [tally](const Json& e) { tally->add(e); };
    return c;
}

}  // namespace

int runWindowed(const Options& options, std::ostream& out, std::ostream& err) {
    Session session;
    if (int status = session.open(options, false, out, err)) return status;
    World& world = session.world();

    Client client(world, clientOptions(options, session));
    std::string error;
    if (!client.start(error)) {
        err << "stomptown: " << error << "\n";
        return 4;
    }
    const bool ok = client.run();  // ends with the application-quit call-backs
    // Flushed before `ok` is looked at, so the trace is written out even when the screenshot
    // fails. A lost trace is returned only at the end, where it replaces the bot's status.
    const bool traced = session.flushTrace(err);
    if (!ok) {
        err << "stomptown: cannot write the screenshot to " << options.screenshotFile << "\n";
        return 2;
    }

    const ClientStats& s = client.stats();
    // When the trace goes to `out`, the summary moves to `err` to keep the two apart.
    std::ostream& summary = session.traceOut() == &out ? err : out;
    if (!options.screenshotFile.empty()) summary << "stomptown: screenshot saved to " << options.screenshotFile << "\n";
    if (options.stats && s.frames > 0) {
        char line[256];
        // N frames have N - 1 intervals between them: 61 frames in 1 s give 1 / 60 * 1000 = 16.67
        // ms. A single frame has none and shows 0.
        const double frame = s.frames > 1 ? s.seconds / static_cast<double>(s.frames - 1) * 1000.0 : 0.0;
        std::snprintf(line, sizeof line,
                      "stomptown: %lld frames at %dx%d, mean frame %.2f ms (game %.2f ms, render %.2f ms), "
                      "draw calls %.1f a frame (at most %d), %d shapes, %d characters in the last frame, "
                      "peak resident %.1f MB\n",
                      static_cast<long long>(s.frames), client.window().pixelWidth(), client.window().pixelHeight(), frame,
                      s.gameMs / static_cast<double>(s.frames), s.renderMs / static_cast<double>(s.frames), s.meanDrawCalls(), s.maxDrawCalls,
                      s.last.instances, s.last.characters, static_cast<double>(s.peakResident) / (1024.0 * 1024.0));
        summary << line;
        for (const auto& [moment, memory] : s.memory) summary << "stomptown: memory, " << moment << ": " << describe(memory) << "\n";
    }
    session.printSummary(summary, s.frames);
    const int status = session.reportAutoplay(summary);
    return traced ? status : kExitTraceLost;
}

}  // namespace st::app
