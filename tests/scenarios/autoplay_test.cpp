// The program's bot on the shipped content: it wins the two crafted levels through the
// on-screen controls, and plays the whole road from the main menu (PLAY, a level button, GO, the
// loading screen, Level1, NEXT LEVEL) back to the level selection, where Level2's lock is gone;
// a new process finds it gone too; in Level7 it flies onto a roof with the controls a player has
// (JUMP, FLY, UP held, FLY again) and fells the snipers there.
#include "ScenarioRun.h"
#include "helpers/AutoplayRun.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(Autoplay, FliesOntoARoofWithThePlayersControlsAndFellsTheSnipersThere) {
    TempDir scratch;
    const RunResult r = autoplay(scratch, (scratch.path / "data").string(), {"--scene", "Level7", "--seconds", "35"});
    // The order of the taps: jump at the wall, fly, hold UP, let go, fly again (leave flight).
    std::vector<std::string> taps;
    for (const Json& e : r.events("ui")) {
        const std::string control = e["object"].get<std::string>(), event = e["event"].get<std::string>();
        const std::string prefix = "Level/Canvas/GiantControls/";
        if (control.rfind(prefix, 0) != 0) continue;
        const std::string name = control.substr(prefix.size());
        if ((name == "Jump" || name == "FlyButton") && event == "click") taps.push_back(name + " " + event);
        if (name == "FlyUp" && event != "click") taps.push_back(name + " " + event);
    }
    const std::vector<std::string> flight = {"Jump click", "FlyButton click", "FlyUp press", "FlyUp release", "FlyButton click"};
    const auto first = std::search(taps.begin(), taps.end(), flight.begin(), flight.end());
    ASSERT_NE(first, taps.end()) << r.out;
    // Fly mode on while UP was held, off once it was let go.
    const auto vignette = r.events("vignette");
    ASSERT_GE(vignette.size(), 2u);
    EXPECT_TRUE(vignette[0]["value"].get<bool>());
    EXPECT_FALSE(vignette[1]["value"].get<bool>());
    // Both snipers of that roof down, after the flight.
    for (const char* sniper : {"Enemies/Sniper2", "Enemies/Sniper3"}) {
        const auto down = r.events("minimap-remove", "object", sniper);
        ASSERT_EQ(down.size(), 1u) << sniper << r.out;
        EXPECT_GT(frameOf(down[0]), frameOf(vignette[1])) << sniper;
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
