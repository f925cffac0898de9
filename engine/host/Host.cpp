/*
 * Assembles a complete world in the constructor: seed and settings store first, then the engine
 * services, the scene manager and finally the caller's component types. Reading the project is a
 * separate call, so those types are registered before project.json is opened. The raw settings and
 * scene pointers are filled by the install calls, which is why the accessors can dereference them
 * without a check.
 */
#include "engine/host/Host.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Render.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Ui.h"

#ifndef STOMPTOWN_SOURCE_DIR
#define STOMPTOWN_SOURCE_DIR "."
#endif

namespace st {

std::filesystem::path defaultContentDir() { return std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "content"; }

Host::Host(HostOptions options) : options_(std::move(options)), world_(std::make_unique<World>()) {
    World& w = *world_;
    // Written back into the options, so the animation system, loadProject and options() all use
    // the resolved folder.
    if (options_.contentDir.empty()) options_.contentDir = defaultContentDir();
    w.random().setSeed(options_.seed);
    w.developmentBuild = options_.dev;

    std::unique_ptr<SettingsStore> store =
        options_.dataDir.empty() ? SettingsStore::openInMemory()
                                 : SettingsStore::open(settingsFileIn(options_.dataDir), &settingsWarning_);
    settings_ = &installSettings(w, std::move(store));

    // Systems take part in the frame in the order they are added within each phase.
    PlatformOptions platform;
    platform.headless = options_.headless;
    installPlatform(w, platform);
    installAudio(w);
    installPhysics(w);
    installTerrain(w);
    installAnimation(w);
    if (auto* anim = w.system<AnimationSystem>()) anim->setContentDir(options_.contentDir.string());
    installNavigation(w);
    installRender(w);
    installUi(w);
    scenes_ = &installScene(w);
    scenes_->headlessDeterministic = options_.headless;
    if (options_.registerTypes) options_.registerTypes(w.types());
    // Logged here, and kept so that callers can still read it through settingsWarning().
    if (!settingsWarning_.empty()) w.log().debugLog(settingsWarning_);
}

Host::~Host() = default;

bool Host::loadProject() { return scenes_->useProject((options_.contentDir / "project.json").string()); }

}  // namespace st
