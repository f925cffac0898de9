/*
 * Swaps the label's text once, at start, for the hint paired with the stored level name.
 */
#include "game/flow/LevelHint.h"

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/shared/Names.h"

namespace st::game {

const std::string* LevelHint::hintFor(const std::string& level) const {
    // Stops at the end of the shorter list, so a level without a paired hint is not found; for a
    // repeated name the first entry wins.
    for (size_t i = 0; i < levels.size() && i < hints.size(); ++i)
        if (levels[i] == level) return &hints[i];
    return nullptr;
}

void LevelHint::start() {
    Settings* store = settingsStore(world());
    if (!store) return;
    const std::string* hint = hintFor(store->getString(std::string(keys::leveltoloadz), ""));
    if (!hint) return;
    if (Text* label = gameObject().getComponent<Text>()) label->setText(*hint);
}

}  // namespace st::game
