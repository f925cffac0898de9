// stomptown: the game, windowed or headless.
#include "Demo.h"
#include "Options.h"
#include "Runner.h"
#include "WindowedRunner.h"

#include "engine/host/Host.h"
#include "game/content/LevelNavBake.h"
#include "game/content/SceneCheck.h"

#include <iostream>

#ifndef STOMPTOWN_VERSION
#define STOMPTOWN_VERSION "0"
#endif

int main(int argc, char** argv) {
    std::string error;
    auto options = st::app::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "stomptown: " << error << "\n";
        return 2;
    }
    // Help and version are answered before the content directory is worked out, so they do not
    // depend on it.
    if (options->help) {
        std::cout << st::app::usageText();
        return 0;
    }
    if (options->version) {
        std::cout << "stomptown " << STOMPTOWN_VERSION << "\n";
        return 0;
    }
    const std::filesystem::path content =
        options->contentDir.empty() ? st::defaultContentDir() : std::filesystem::path(options->contentDir);
    // Nonzero results become 1, because POSIX keeps only 8 bits of an exit status and 256 would
    // read as 0. When several modes are asked for at once, scene checking wins over baking, and
    // baking over a run.
    if (options->checkScenes) return st::game::checkScenes(content, std::cout, st::demo::registerDemoTypes) == 0 ? 0 : 1;
    if (options->bakeNavmesh) return st::game::bakeLevelNavMeshes(content, std::cout) == 0 ? 0 : 1;
    if (options->headless) return st::app::runHeadless(*options, std::cout, std::cerr);
    return st::app::runWindowed(*options, std::cout, std::cerr);
}
