// Steps the menu, dialog and level-flow behaviours share: the button cue, the banner, the
// full-screen advert, synchronous scene loads and the settings store. Each does nothing when
// the service it needs is missing, so the caller's remaining steps still run.
#pragma once

#include <string>
#include <string_view>

namespace st {
class SettingsStore;
class World;
}  // namespace st

namespace st::game::flow {

// AudioManager.buttonSound() on the live manager.
void buttonCue();
// AdsNetwork.Instance.HidBanner().
void hideBanner();
// AdsNetwork.Instance.showAdvert(kind).
void showAdvert(int kind);
// Loads a scene of the build list by name (refused, with a log line, when unknown).
bool loadScene(World& world, std::string_view name);
// The scene running now ("" before any).
std::string activeSceneName(const World& world);

}  // namespace st::game::flow
