/*
 * Sets up a run and reports on it afterwards. Opening goes from the trace output and input script
 * to the host, then the project, the extra systems and finally the first scene; a failure returns
 * a non-zero status at once. Trace events feed a tally during the run, and both the messages for
 * failed loads and the closing summary draw on it. The summary needs the host that open creates.
 */
#include "Session.h"

#include "Demo.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/platform/DataDir.h"
#include "game/GameTypes.h"

#include <ostream>

namespace st::app {

// Every event is counted under its type, and all error texts are kept. Of the log texts only the
// latest five stay: a sixth pushes out the oldest.
void TraceTally::add(const Json& e) {
    const std::string type = e["type"].get<std::string>();
    ++byType[type];
    if (type == "error") errors.push_back(e["text"].get<std::string>());
    if (type == "log") {
        lastLogs.push_back(e["text"].get<std::string>());
        if (lastLogs.size() > 5) lastLogs.erase(lastLogs.begin());
    }
    if (type == "input" && warnings && e.contains("warning"))
        *warnings << "stomptown: input script line " << e.value("line", 0) << ": " << e["warning"].get<std::string>() << "\n";
}

int Session::open(const Options& options, bool headless, std::ostream& out, std::ostream& err) {
    // traceOut_ stays null when no trace was asked for, which flushTrace takes as success.
    if (options.traceFile == "-") {
        traceOut_ = &out;
    } else if (!options.traceFile.empty()) {
        traceFileName_ = options.traceFile;
        traceFile_.open(options.traceFile, std::ios::trunc);
        if (!traceFile_) {
            err << "stomptown: cannot write the trace to " << options.traceFile << "\n";
            return 2;
        }
        traceOut_ = &traceFile_;
    }

    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        std::string error;
        script = InputScript::load(options.inputFile, error);
        if (!script) {
            err << "stomptown: bad input script: " << error << "\n";
            return 2;
        }
    }

    HostOptions ho;
    ho.headless = headless;
    ho.seed = options.seed;
    ho.dev = options.dev;
    // Set only when given, so that otherwise the default in HostOptions stands.
    if (!options.contentDir.empty()) ho.contentDir = options.contentDir;
    ho.dataDir = options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir);
    ho.registerTypes = [](TypeRegistry& types) {
        game::registerGameTypes(types);
        demo::registerDemoTypes(types);
    };

    // The tally is connected before sounds, project and scene are loaded, so that errors traced
    // meanwhile can be quoted in the messages below. It keeps a pointer to `err`, and the listener
    // captures `this`, so the stream must outlive the tally's use of it and the session must stay
    // at its address.
    tally_.warnings = &err;
    host_ = std::make_unique<Host>(ho);
    World& world = host_->world();
    world.trace().setSink(traceOut_);
    world.trace().setListener([this](const Json& e) { tally_.add(e); });
    if (!host_->settingsWarning().empty()) err << "stomptown: " << host_->settingsWarning() << "\n";

    // The same clips, with the same lengths, with a window or without.
    for (const std::string& problem : installSounds(world, host_->options().contentDir / "sounds"))
        world.log().debugError("sounds: " + problem);

    if (!host_->loadProject()) {
        err << "stomptown: the content's project file has errors ("
            << (tally_.errors.empty() ? std::string("see the trace") : tally_.errors.back()) << ")\n";
        return 3;
    }
    if (script) world.addSystem(std::make_unique<InputScriptPlayer>(std::move(*script)));
    if (options.autoplay) {
        auto bot = std::make_unique<autoplay::AutoPlayer>();
        // The world takes ownership of the bot; this plain pointer is kept for the report and is
        // good only while the world holds the bot.
        autoplayer_ = bot.get();
        world.addSystem(std::move(bot));
    }

    // A scene named in the options wins over the first of the build list, and works with an empty
    // list too.
    const auto& list = host_->scenes().buildList();
    const std::string scene = !options.scene.empty() ? options.scene : (list.empty() ? "" : list.front().name);
    if (scene.empty()) {
        err << "stomptown: the build list is empty\n";
        return 3;
    }
    if (!host_->scenes().loadScene(scene)) {
        err << "stomptown: scene '" << scene << "' could not be loaded"
            << (tally_.errors.empty() ? std::string() : ": " + tally_.errors.back()) << "\n";
        return 3;
    }
    return 0;
}

// Gives the exit status: 0 without a bot or after a win, 1 after a loss, kExitUnfinished when no
// level reached its end. A bot stopped after its level, but before it was done, adds a line and
// keeps the level's status.
int Session::reportAutoplay(std::ostream& out) const {
    if (!autoplayer_) return 0;
    const auto& outcome = autoplayer_->outcome();
    if (outcome) {
        out << "autoplay: " << outcome->line() << "\n";
    } else {
        out << "autoplay: no level played to its end (" << autoplayer_->doing() << ")\n";
    }
    if (outcome && !autoplayer_->finished()) out << "autoplay: the run ended before the bot was done\n";
    if (!outcome) return kExitUnfinished;
    return outcome->won ? 0 : 1;
}

// Flushing first brings out write errors still hidden by buffering. A failed stream stays failed,
// so an error from earlier in the run shows here as well.
bool Session::flushTrace(std::ostream& err) {
    if (!traceOut_) return true;
    traceOut_->flush();
    if (*traceOut_) return true;
    err << "stomptown: the trace could not be written"
        << (traceOut_ == &traceFile_ ? " to " + traceFileName_ : std::string(" to standard output")) << "\n";
    return false;
}

void Session::printSummary(std::ostream& summary, int64_t frames) {
    World& world = host_->world();
    summary << "stomptown: " << frames << " frames, game clock " << Trace::roundTime(world.time()) << " s, scene "
            << host_->scenes().activeSceneName() << ", " << world.objectCount() << " objects, " << world.routineCount()
            << " routines\n";
    summary << "  events:";
    for (const auto& [type, n] : tally_.byType) summary << " " << type << "=" << n;
    summary << "\n";
    for (const auto& l : tally_.lastLogs) summary << "  log: " << l << "\n";
    // The first five errors are printed, whereas the logs above are the last five.
    for (size_t i = 0; i < tally_.errors.size() && i < 5; ++i) summary << "  error: " << tally_.errors[i] << "\n";
}

}  // namespace st::app
