/*
 * Forwards shared steps to the audio manager, the adverts object and the world's scene manager,
 * fetching each at the time of the call.
 */
#include "game/flow/FlowSteps.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/AudioManager.h"
#include "game/monetisation/AdsNetwork.h"

namespace st::game::flow {

void buttonCue() { AudioManager::cue(&AudioManager::buttonSound); }

void hideBanner() {
    if (AdsNetwork* ads = AdsNetwork::Instance()) ads->HidBanner();
}

void showAdvert(int kind) {
    if (AdsNetwork* ads = AdsNetwork::Instance()) ads->showAdvert(kind);
}

bool loadScene(World& world, std::string_view name) {
    auto* scenes = world.system<SceneManager>();
    // False means either no scene manager or a refused load; the caller cannot tell which.
    return scenes && scenes->loadScene(name);
}

std::string activeSceneName(const World& world) {
    auto* scenes = world.system<SceneManager>();
    return scenes ? scenes->activeSceneName() : std::string();
}

}  // namespace st::game::flow
