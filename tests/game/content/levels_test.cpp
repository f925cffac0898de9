// Every level of the game played through by a plain bot: it is won before its countdown runs
// out, the win panel's next-level button leads on to the next level, and nothing in the run
// reports an error.
#include "ContentWorld.h"
#include "LevelBot.h"

#include "engine/platform/SettingsStore.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"

#include <gtest/gtest.h>

#include <iostream>

namespace st::game::test {
namespace {

class LevelPlay : public ::testing::TestWithParam<int> {};

TEST_P(LevelPlay, TheBotWinsItBeforeTheCountdownEnds) {
    const std::string name = "Level" + std::to_string(GetParam());
    ContentWorld cw;
    ASSERT_TRUE(cw.projectRead);
    ASSERT_TRUE(cw.load(name));
    cw.frames(1);
    GameManager* gm = cw.world.findAllOfType<GameManager>().front();
    const float limit = gm->time;
    LevelBot bot(cw.world);
    const size_t enemies = bot.standing().size();
    int frame = 0;
    for (; frame < static_cast<int>((limit + 10) * 60) && cw.world.timeScale() != 0.0f; ++frame) {
        bot.drive();
        cw.world.frame(1.0f / 60.0f);
    }
    const PlayerScript* giant = cw.world.findAllOfType<PlayerScript>().front();
    std::cout << name << ": " << enemies << " enemies, limit " << limit << " s, ended at " << frame / 60.0 << " s, "
              << gm->time << " s left, giant health " << giant->currentHealth << ", " << cw.markersLeft()
              << " markers left\n";
    EXPECT_EQ(cw.markersLeft(), 0u);
    EXPECT_FALSE(gm->islevelfailed);
    EXPECT_FALSE(giant->isDead());
    const auto shown = cw.shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Level/Canvas/WinPanel"), shown.end());

    // The next-level button records the level that follows and opens it on the selection screen.
    const std::string next = GetParam() < 10 ? "Level" + std::to_string(GetParam() + 1) : name;
    cw.click("Level/Canvas/WinPanel/Box/Next");
    cw.frames(2);
    EXPECT_EQ(cw.scene(), "Level_selection");
    EXPECT_EQ(cw.host.settings().getString("savedlevel"), next);
    EXPECT_EQ(cw.world.find("Canvas/Locks/Lock" + next.substr(5)), nullptr);  // its lock is gone
    EXPECT_TRUE(cw.errors().empty()) << cw.errors().front();
    for (const std::string& c : cw.dataComplaints()) ADD_FAILURE() << c;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlay, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace st::game::test
