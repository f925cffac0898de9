/*
 * A tap runs as a routine: it gives the cue, yields once, stores the chosen level, then updates
 * the screen found through level_manage::_instance.
 */
#include "game/flow/level_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "game/flow/FlowSteps.h"
#include "game/flow/LevelProgress.h"
#include "game/flow/level_manage.h"
#include "game/shared/Names.h"

namespace st::game {

void level_selection::onTap() { startRoutine(LoadingPage()); }

Routine level_selection::LoadingPage() {
    flow::buttonCue();
    co_await wait(0);
    if (Settings* store = settingsStore(world())) store->setString(std::string(keys::leveltoloadz), levelname);
    level_manage* screen = level_manage::_instance.get();
    // The choice is already stored at this point, so without a live screen only the go button and
    // highlights are left alone.
    if (!screen) co_return;
    if (auto* go = screen->SelectButton.getComponent<Button>()) go->interactable = true;
    for (const ComponentLink<Image>& highlight : screen->img)
        if (GameObject* o = highlight.gameObject()) o->setActive(false);
    // Only a level the screen has a highlight for shows one.
    const int index = flow::levelIndexOf(levelname);
    // The sign is tested before the cast, since a negative index would become a huge size_t.
    // "Level3" has index 2.
    if (index >= 0 && static_cast<size_t>(index) < screen->img.size())
        if (GameObject* o = screen->img[static_cast<size_t>(index)].gameObject()) o->setActive(true);
}

}  // namespace st::game
