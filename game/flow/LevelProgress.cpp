/*
 * Ranks scene names by their position in scenes::Levels, so the order of that list decides
 * progress.
 */
#include "game/flow/LevelProgress.h"

#include "game/shared/Names.h"

namespace st::game::flow {

int levelIndexOf(std::string_view sceneName) {
    for (size_t i = 0; i < scenes::Levels.size(); ++i)
        if (scenes::Levels[i] == sceneName) return static_cast<int>(i);
    return -1;
}

int levelsOpenedBy(std::string_view savedlevel) {
    const int index = levelIndexOf(savedlevel);
    // "Level3" has index 2 and opens 3; index 0 and -1 both give 1.
    return index >= 1 ? index + 1 : 1;
}

bool opensMoreThan(std::string_view candidate, std::string_view stored) {
    return levelsOpenedBy(candidate) > levelsOpenedBy(stored);
}

}  // namespace st::game::flow
