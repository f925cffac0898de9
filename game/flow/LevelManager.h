// A counter-based level panel: the first "LevelComplted" entries are unlocked, the chosen entry
// is highlighted, and the next button takes input only for an unlocked entry. Indices that fall
// outside the scene's arrays are skipped.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

#include <vector>

namespace st::game {

class LevelManager : public Behaviour {
    ST_COMPONENT(LevelManager)
public:
    ObjectLink mainPanel;                    // shown again by BackButton
    ObjectLink loading;                      // hidden on the first frame, shown by NextButton
    std::vector<ObjectLink> level;           // the entries
    std::vector<ObjectLink> lockImg;         // lock of each entry (0 = level 1)
    std::vector<ObjectLink> replaceImage;    // shown for the chosen entry when it is unlocked
    ObjectLink _next;                        // the next button
    std::vector<ObjectLink> levelCountImage; // shown for the chosen entry

private:
    int unLockCount = 0;  // unlocked entries, from "LevelComplted"

public:
    std::vector<ObjectLink> levelObj;  // four objects LevelDisable hides

    static void describe(Fields<LevelManager>& f);

    void start() override;

    // Entry buttons; val is the 1-based level number.
    void OnClickLevel(int val);
    void NextButton();
    void BackButton();
    void loadScene();
    void LevelDisable();

    int unlockedEntries() const { return unLockCount; }
};

}  // namespace st::game
