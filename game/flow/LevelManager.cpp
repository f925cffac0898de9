#include "game/flow/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

#include <algorithm>

namespace st::game {

namespace {
// Sets the activation of list[index] when the scene gave that element.
void setActiveAt(const std::vector<ObjectLink>& list, int index, bool active) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) list[static_cast<size_t>(index)].setActive(active);
}
}  // namespace

void LevelManager::describe(Fields<LevelManager>& f) {
    f.field("mainPanel", &LevelManager::mainPanel);
    f.field("loading", &LevelManager::loading);
    f.field("level", &LevelManager::level);
    f.field("lockImg", &LevelManager::lockImg);
    f.field("replaceImage", &LevelManager::replaceImage);
    f.field("_next", &LevelManager::_next);
    f.field("levelCountImage", &LevelManager::levelCountImage);
    f.state("unLockCount", &LevelManager::unLockCount);
    f.field("levelObj", &LevelManager::levelObj);
    f.handler("OnClickLevel", &LevelManager::OnClickLevel);
    f.handler("NextButton", &LevelManager::NextButton);
    f.handler("BackButton", &LevelManager::BackButton);
    f.handler("loadScene", &LevelManager::loadScene);
    f.handler("LevelDisable", &LevelManager::LevelDisable);
}

void LevelManager::start() {
    world().setTimeScale(1.0f);
    Settings* store = settingsStore(world());
    // The first entry is always open, whatever the store holds.
    unLockCount = std::max(1, store ? store->getInt(std::string(keys::LevelComplted), 1) : 1);
    loading.setActive(false);
    // Only the elements the scene gave are touched, however large the stored count is.
    const size_t longest = std::max({lockImg.size(), replaceImage.size(), levelCountImage.size()});
    const int unlockedShown = static_cast<int>(std::min<long long>(unLockCount, static_cast<long long>(longest)));
    for (int k = 0; k < unlockedShown; ++k) {
        setActiveAt(lockImg, k, false);
        setActiveAt(replaceImage, k, false);
        setActiveAt(levelCountImage, k, false);
    }
    // The highest unlocked entry the panel has starts selected.
    const int entries = static_cast<int>(level.size());
    OnClickLevel(entries > 0 ? std::min(unLockCount, entries) : unLockCount);
    _next.setActive(true);
}

void LevelManager::OnClickLevel(int val) {
    for (int k = 0; k < static_cast<int>(level.size()); ++k) {
        setActiveAt(replaceImage, k, false);
        setActiveAt(levelCountImage, k, false);
    }
    // A number that names no entry of the panel highlights nothing and cannot be played.
    const bool isEntry = val >= 1 && val <= static_cast<int>(level.size());
    if (isEntry) setActiveAt(levelCountImage, val - 1, true);
    const bool playable = isEntry && unLockCount >= val;
    if (playable) setActiveAt(replaceImage, val - 1, true);
    if (auto* next = _next.getComponent<Button>()) next->interactable = playable;
}

void LevelManager::NextButton() { loading.setActive(true); }

void LevelManager::BackButton() {
    mainPanel.setActive(true);
    gameObject().setActive(false);
}

void LevelManager::loadScene() { flow::loadScene(world(), scenes::Levels[0]); }

void LevelManager::LevelDisable() {
    for (int k = 0; k < 4; ++k) setActiveAt(levelObj, k, false);
}

}  // namespace st::game
