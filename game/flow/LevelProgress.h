// What a level scene name means for stored progress: which level it is, and how far a
// "savedlevel" value opens the level-selection screen.
#pragma once

#include <string_view>

namespace st::game::flow {

// 0 for "Level1" … 9 for "Level10"; -1 for any other name.
int levelIndexOf(std::string_view sceneName);
// The highest level a "savedlevel" value opens: 2 … 10 for "Level2" … "Level10"; 1 (the first
// level, always open) for anything else, "Level1", empty and names past "Level10" included.
int levelsOpenedBy(std::string_view savedlevel);
// Whether storing `candidate` as "savedlevel" opens more levels than `stored` does.
bool opensMoreThan(std::string_view candidate, std::string_view stored);

}  // namespace st::game::flow
