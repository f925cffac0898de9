// A World with every engine service installed: the one way the program, the scenario tests and
// the game tests get a complete engine.
#pragma once

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace st {

class Settings;

struct HostOptions {
    bool headless = true;
    uint64_t seed = 1;
    bool dev = false;
    // Where scenes, templates, controllers and sound recipes live (content/project.json inside).
    std::filesystem::path contentDir;
    // Where the settings store lives; empty: a store in memory (tests).
    std::filesystem::path dataDir;
    // Registers the game's component types (the engine knows nothing of them).
    std::function<void(TypeRegistry&)> registerTypes;
};

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Settings& settings() { return *settings_; }
    const HostOptions& options() const { return options_; }
    // What opening the settings store had to say ("" when all went well).
    const std::string& settingsWarning() const { return settingsWarning_; }
    // Reads contentDir/project.json (layers, build list, templates); false with errors logged.
    bool loadProject();

private:
    HostOptions options_;
    std::unique_ptr<World> world_;
    SceneManager* scenes_ = nullptr;
    Settings* settings_ = nullptr;
    std::string settingsWarning_;
};

// The built-in content folder (the source tree's content/).
std::filesystem::path defaultContentDir();

}  // namespace st
