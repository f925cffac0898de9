/*
 * Turns stored progress into the state of the selection screen. On start it publishes itself
 * through _instance, asks for a banner, reads the saved level once and disables the go button;
 * update then applies that level to the lock overlays on each frame. level_selection reaches the
 * go button and the highlights through _instance, so a tap on a level changes them only once this
 * link is set.
 */
#include "game/flow/level_manage.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "game/flow/FlowSteps.h"
#include "game/flow/LevelProgress.h"
#include "game/monetisation/AdsNetwork.h"
#include "game/shared/Names.h"

#include <array>

namespace st::game {

ComponentLink<level_manage> level_manage::_instance;

namespace {
// The overlays code may hide, in level order: level2 … level10.
constexpr std::array<ObjectLink level_manage::*, 9> kHiddenByProgress = {
    &level_manage::level2, &level_manage::level3, &level_manage::level4, &level_manage::level5,
    &level_manage::level6, &level_manage::level7, &level_manage::level8, &level_manage::level9,
    &level_manage::level10};
}  // namespace

void level_manage::describe(Fields<level_manage>& f) {
    f.field("level2", &level_manage::level2);
    f.field("level3", &level_manage::level3);
    f.field("level4", &level_manage::level4);
    f.field("level5", &level_manage::level5);
    f.field("level6", &level_manage::level6);
    f.field("level7", &level_manage::level7);
    f.field("level8", &level_manage::level8);
    f.field("level9", &level_manage::level9);
    f.field("level10", &level_manage::level10);
    f.field("level11", &level_manage::level11);
    f.field("level12", &level_manage::level12);
    f.field("level13", &level_manage::level13);
    f.field("level14", &level_manage::level14);
    f.field("level15", &level_manage::level15);
    f.state("levelreached", &level_manage::levelreached);
    f.field("SelectButton", &level_manage::SelectButton);
    f.field("img", &level_manage::img);
    f.handler("_nextButton", &level_manage::_nextButton);
    f.handler("_backButton", &level_manage::_backButton);
}

void level_manage::start() {
    // A live screen that is already registered keeps its place; the link empties when its scene
    // goes, which lets the next screen register.
    if (!_instance) _instance.set(this);
    if (AdsNetwork* ads = AdsNetwork::Instance()) ads->RequestBanner(false);
    if (Settings* store = settingsStore(world()))
        levelreached = store->getString(std::string(keys::savedlevel), "");
    // Stays disabled until level_selection enables it, so the loading screen is not entered before
    // a level has been tapped on this visit.
    if (auto* go = SelectButton.getComponent<Button>()) go->interactable = false;
}

void level_manage::update() {
    // "Level2" opens level 2, … "Level10" opens levels 2 to 10; any other value opens nothing.
    const int opened = flow::levelsOpenedBy(levelreached);
    // The table begins at level 2, hence the offset: "Level4" gives 4 and hides entries 0 to 2.
    // With nine entries, opened must not exceed 10.
    for (int level = 2; level <= opened; ++level) (this->*kHiddenByProgress[level - 2]).setActive(false);
}

void level_manage::_nextButton() {
    flow::buttonCue();
    flow::hideBanner();
    flow::loadScene(world(), scenes::LoadingLevel);
}

void level_manage::_backButton() {
    flow::buttonCue();
    flow::hideBanner();
    flow::loadScene(world(), scenes::MainMenu);
}

}  // namespace st::game
