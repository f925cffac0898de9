// The program's bot on the shipped content: it wins the two crafted levels through the
// on-screen controls, and plays the whole road from the main menu (PLAY, a level button, GO, the
// loading screen, Level1, NEXT LEVEL) back to the level selection, where Level2's lock is gone;
// a new process finds it gone too.
#include "ScenarioRun.h"
#include "helpers/AutoplayRun.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

TEST(Autoplay, TheBotWinsTheCraftedLevels) {
    for (const auto& [level, next] : {std::pair{"Level1", "Level2"}, std::pair{"Level2", "Level3"}}) {
        SCOPED_TRACE(level);
        TempDir scratch;
        const RunResult r = autoplay(scratch, (scratch.path / "data").string(), {"--scene", level});
        expectBotWon(r, level, next);
    }
}

TEST(Autoplay, TheWholeRoadFromTheMainMenuOpensLevel2ForGood) {
    TempDir scratch;
    const std::string data = (scratch.path / "data").string();
    const RunResult road = autoplay(scratch, data);
    expectBotWon(road, "Level1", "Level2");
    EXPECT_EQ(sceneNames(road),
              (std::vector<std::string>{"MainMenu", "Level_selection", "LoadingLevel", "Level1", "Level_selection"}));
    // Each screen was passed by tapping its control.
    for (const char* control : {"Canvas/PlayButton", "Canvas/Levels/Level1", "Canvas/GoButton"})
        EXPECT_FALSE(road.events("ui", "object", control).empty()) << control;

    // Back on the level selection after the win, Level2's lock goes, and nothing else does.
    const auto selections = road.events("scene", "name", "Level_selection");
    ASSERT_EQ(selections.size(), 2u);
    const auto gone = road.events("deactivate");
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0]["object"], "Canvas/Locks/Lock2");
    EXPECT_GE(frameOf(gone[0]), frameOf(selections[1]));

    // A new process on the same store opens the selection with Level2's lock gone at once.
    const RunResult again = runStomptown({"--scene", "Level_selection", "--frames", "3", "--data-dir", data}, scratch);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto goneAgain = again.events("deactivate");
    ASSERT_EQ(goneAgain.size(), 1u);
    EXPECT_EQ(goneAgain[0]["object"], "Canvas/Locks/Lock2");
    EXPECT_LE(frameOf(goneAgain[0]), 1) << "not on the screen's first frame";
}

}  // namespace
}  // namespace st::test
