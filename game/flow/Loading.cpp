#include "game/flow/Loading.h"

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "game/shared/Names.h"

#include <algorithm>

namespace st::game {

void Loading::start() {
    if (Settings* store = settingsStore(world())) sceneName = store->getString(std::string(keys::leveltoloadz), "");
    startRoutine(LoadScene());
}

Routine Loading::LoadScene() {
    // Only a level is loaded here: another scene of the build under the key is a stale or a
    // damaged value.
    if (std::find(scenes::Levels.begin(), scenes::Levels.end(), sceneName) == scenes::Levels.end()) {
        startRoutine(GiveUp(sceneName.empty() ? "No level was chosen." : "There is no level \"" + sceneName + "\"."));
        co_return;
    }
    load();
    SceneManager* scenes = world().system<SceneManager>();
    async = scenes ? scenes->loadSceneAsync(sceneName) : nullptr;
    if (!async) {
        // Not a scene of the build (the scene manager has logged it).
        cancelInvoke("ProgressBarCount");
        startRoutine(GiveUp(sceneName + " is not in this build of the game."));
        co_return;
    }
    async->allowSceneActivation = false;  // held back until the 60 percent step
    co_await waitForLoad(async);
    if (async->failed()) {
        // The level's file has errors (the scene manager has logged them).
        cancelInvoke("ProgressBarCount");
        startRoutine(GiveUp(sceneName + " could not be loaded."));
    }
}

Routine Loading::GiveUp(std::string why) {
    co_await wait(kStandStill);
    problem.call(&Text::setText, why + " Back to the level selection.");
    co_await wait(kShowProblem);
    if (SceneManager* scenes = world().system<SceneManager>()) scenes->loadScene(scenes::LevelSelection);
}

void Loading::load() { invokeRepeating("ProgressBarCount", 0.0f, 1.0f); }

void Loading::ProgressBarCount() {
    perx += 10.0f;
    if (perx == 60.0f) {
        if (async) async->allowSceneActivation = true;
    } else if (perx == 100.0f) {
        cancelInvoke("ProgressBarCount");
    }
    bar.call(&Image::setFillAmount, perx / 100.0f);
}

void Loading::ActivateScene() {
    if (async) async->allowSceneActivation = true;
}

}  // namespace st::game
