// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace st::app {

struct Options {
    bool headless = false;
    std::string scene;            // empty: the first scene of the build list
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double fps = 60.0;
    uint64_t seed = 1;
    std::string inputFile;
    std::string traceFile;        // "-" for standard output
    std::string dataDir;
    std::string contentDir;
    bool dev = false;
    bool checkScenes = false;
    bool bakeNavmesh = false;     // build the levels' path-finding meshes into the cache and exit
    bool autoplay = false;        // the bot plays (see apps/autoplay/AutoPlayer.h)
    // Windowed runs.
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string screenshotFile;   // render --frames frames (default 3), write this PNG and exit
    std::string recordFile;       // write the session's input as an input script
    bool stats = false;           // print frame time and draw calls at the end
    bool audio = true;
    bool help = false;
    bool version = false;
};

// Parses argv; on failure returns nothing and sets `error` to one line.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);
const char* usageText();

}  // namespace st::app
