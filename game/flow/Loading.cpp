#include "game/flow/Loading.h"

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneManager.h"
#include "game/shared/Names.h"

namespace st::game {

void Loading::start() {
    if (Settings* store = settingsStore(world())) sceneName = store->getString(std::string(keys::leveltoloadz), "");
    startRoutine(LoadScene());
}

Routine Loading::LoadScene() {
    if (sceneName.empty()) co_return;
    load();
    SceneManager* scenes = world().system<SceneManager>();
    async = scenes ? scenes->loadSceneAsync(sceneName) : nullptr;
    if (!async) {
        // Not a scene of the build (the scene manager has logged it): stand still, bar empty.
        cancelInvoke("ProgressBarCount");
        co_return;
    }
    async->allowSceneActivation = false;  // held back until the 60 percent step
    co_await waitForLoad(async);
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
