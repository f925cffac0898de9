// The level-selection screen: removes the lock overlays of every level up to the stored
// "savedlevel", holds the go button back until a level button is tapped, and leaves for the
// loading screen or the main menu.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace st::game {

class level_manage : public Behaviour {
    ST_COMPONENT(level_manage)
public:
    // Lock overlays over the buttons of levels 2 to 15; code hides level2 to level10 only.
    ObjectLink level2, level3, level4, level5, level6, level7, level8, level9, level10, level11, level12,
        level13, level14, level15;

private:
    std::string levelreached;  // "savedlevel" as read on the first frame

public:
    ObjectLink SelectButton;                 // the go button
    std::vector<ComponentLink<Image>> img;   // highlight per level button: 0 = "Level1" … 9 = "Level10"

    // The live selection screen (empty once its scene is gone).
    static ComponentLink<level_manage> _instance;

    static void describe(Fields<level_manage>& f);

    void start() override;
    void update() override;

    // Go button: cue, banner hidden, the loading screen.
    void _nextButton();
    // Back button: cue, banner hidden, the main menu.
    void _backButton();

    const std::string& levelReached() const { return levelreached; }
};

}  // namespace st::game
