#include "Runner.h"

#include "Demo.h"
#include "engine/host/Host.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/InputScript.h"
#include "game/GameTypes.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>

namespace st::app {

namespace {

// Counts the trace's events for the summary.
struct TraceTally {
    std::map<std::string, int> byType;
    std::vector<std::string> errors;
    std::vector<std::string> lastLogs;
    void add(const Json& e) {
        const std::string type = e["type"].get<std::string>();
        ++byType[type];
        if (type == "error") errors.push_back(e["text"].get<std::string>());
        if (type == "log") {
            lastLogs.push_back(e["text"].get<std::string>());
            if (lastLogs.size() > 5) lastLogs.erase(lastLogs.begin());
        }
    }
};

}  // namespace

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options.traceFile == "-") {
        traceOut = &out;
    } else if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::trunc);
        if (!traceFile) {
            err << "stomptown: cannot write the trace to " << options.traceFile << "\n";
            return 2;
        }
        traceOut = &traceFile;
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
    ho.headless = true;
    ho.seed = options.seed;
    ho.dev = options.dev;
    if (!options.contentDir.empty()) ho.contentDir = options.contentDir;
    ho.dataDir = options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir);
    ho.registerTypes = [](TypeRegistry& types) {
        game::registerGameTypes(types);
        demo::registerDemoTypes(types);
    };

    TraceTally tally;
    Host host(ho);
    World& world = host.world();
    world.trace().setSink(traceOut);
    world.trace().setListener([&tally](const Json& e) { tally.add(e); });
    if (!host.settingsWarning().empty()) err << "stomptown: " << host.settingsWarning() << "\n";

    if (!host.loadProject()) {
        err << "stomptown: the content's project file has errors ("
            << (tally.errors.empty() ? std::string("see the trace") : tally.errors.back()) << ")\n";
        return 3;
    }
    if (script) world.addSystem(std::make_unique<InputScriptPlayer>(std::move(*script)));

    const auto& list = host.scenes().buildList();
    const std::string scene = !options.scene.empty() ? options.scene : (list.empty() ? "" : list.front().name);
    if (scene.empty()) {
        err << "stomptown: the build list is empty\n";
        return 3;
    }
    if (!host.scenes().loadScene(scene)) {
        err << "stomptown: scene '" << scene << "' could not be loaded"
            << (tally.errors.empty() ? std::string() : ": " + tally.errors.back()) << "\n";
        return 3;
    }

    const float dt = static_cast<float>(1.0 / options.fps);
    int64_t frames = 0;
    if (options.frames)
        frames = *options.frames;
    else
        frames = static_cast<int64_t>(std::llround((options.seconds ? *options.seconds : 10.0) * options.fps));
    for (int64_t i = 0; i < frames; ++i) world.frame(dt);
    world.quit();
    if (traceOut) traceOut->flush();

    // The summary goes to standard error when the trace takes standard output.
    std::ostream& summary = traceOut == &out ? err : out;
    summary << "stomptown: " << frames << " frames, game clock " << Trace::roundTime(world.time()) << " s, scene "
            << host.scenes().activeSceneName() << ", " << world.objectCount() << " objects\n";
    summary << "  events:";
    for (const auto& [type, n] : tally.byType) summary << " " << type << "=" << n;
    summary << "\n";
    for (const auto& l : tally.lastLogs) summary << "  log: " << l << "\n";
    for (size_t i = 0; i < tally.errors.size() && i < 5; ++i) summary << "  error: " << tally.errors[i] << "\n";
    return 0;
}

}  // namespace st::app
