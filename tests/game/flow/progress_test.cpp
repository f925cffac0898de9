// Stored progress: the win dialog's next-level button records the following level only when it
// opens more than the progress already stored, so leaving an earlier level never locks levels
// again; the selection screen's next visit opens what is stored.
#include "FlowFixture.h"

#include "game/flow/LevelProgress.h"
#include "game/flow/level_manage.h"
#include "game/flow/resume.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

TEST(LevelProgress, LevelsOpenedByAStoredName) {
    struct Case {
        const char* name;
        int index;   // levelIndexOf
        int opened;  // levelsOpenedBy
    };
    for (const Case& c : {Case{"Level1", 0, 1}, Case{"Level2", 1, 2}, Case{"Level9", 8, 9}, Case{"Level10", 9, 10},
                          Case{"", -1, 1}, Case{"Level11", -1, 1}, Case{"Level0", -1, 1}, Case{"level5", -1, 1},
                          Case{"Level05", -1, 1}, Case{"MainMenu", -1, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flow::levelIndexOf(c.name), c.index);
        EXPECT_EQ(flow::levelsOpenedBy(c.name), c.opened);
    }
    EXPECT_TRUE(flow::opensMoreThan("Level10", "Level9"));  // by number, not by spelling
    EXPECT_FALSE(flow::opensMoreThan("Level9", "Level10"));
}

// The win dialog of a level: the clock stopped by the win, the next-level button on it.
struct WinDialog {
    resume* next = nullptr;
    explicit WinDialog(FlowWorld& fw, const std::string& levelname) {
        next = &fw.world.createObject("NextLevel").addComponent<resume>();
        next->levelname = levelname;
        fw.world.setTimeScale(0.0f);
    }
};

TEST(NextLevelButton, RecordsProgressOnlyForwardAndReturnsToTheSelectionScreen) {
    struct Case {
        const char* stored;  // nullptr: absent
        const char* levelname;
        const char* after;   // "savedlevel" afterwards; nullptr: still absent
        std::vector<int> openOnNextVisit;
    };
    const Case cases[] = {
        {nullptr, "Level2", "Level2", {2}},                 // first win
        {"Level3", "Level4", "Level4", {2, 3, 4}},          // won level 3
        {"Level4", "Level2", "Level4", {2, 3, 4}},          // won level 1 again: nothing is lost
        {"Level9", "Level10", "Level10", {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"Level10", "Level9", "Level10", {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"Level5", "Level5", "Level5", {2, 3, 4, 5}},
        {"Level5", "Level11", "Level5", {2, 3, 4, 5}},      // a name that opens nothing
        {"Level5", "", "Level5", {2, 3, 4, 5}},
        {"Bonus", "Level2", "Level2", {2}},                 // a stored value that opened nothing
        {nullptr, "Level1", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(absent)") + " + " + c.levelname);
        FlowWorld fw;
        if (c.stored) fw.store.setString("savedlevel", c.stored);
        fw.enter("Level3");
        fw.frames(1);
        setAudioPaused(fw.world, true);
        WinDialog dialog(fw, c.levelname);
        fw.trace.clear();

        dialog.next->nextlevel();
        EXPECT_EQ(fw.cues(), std::vector<std::string>{"click"});
        EXPECT_EQ(fw.world.timeScale(), 1.0f);
        EXPECT_TRUE(fw.audioPaused());  // the next-level button leaves the audio pause alone
        if (c.after)
            EXPECT_EQ(fw.store.getString("savedlevel", "absent"), c.after);
        else
            EXPECT_FALSE(fw.store.hasKey("savedlevel"));
        EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"Level_selection"});

        fw.frames(2);
        level_manage* screen = level_manage::_instance.get();
        ASSERT_NE(screen, nullptr);
        std::vector<int> open;
        const ObjectLink* locks[] = {&screen->level2, &screen->level3, &screen->level4, &screen->level5,
                                     &screen->level6, &screen->level7, &screen->level8, &screen->level9,
                                     &screen->level10};
        for (int i = 0; i < 9; ++i)
            if (!locks[i]->activeSelf()) open.push_back(i + 2);
        EXPECT_EQ(open, c.openOnNextVisit);
    }
}

}  // namespace
}  // namespace st::game::test
