// The program's bot wins every level of the game within its time, with the default seed, and
// each win's next-level button stores the level that follows (Level10 its own name).
#include "helpers/AutoplayRun.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace st::test {
namespace {

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheBotWinsIt) {
    const int n = GetParam();
    const std::string level = "Level" + std::to_string(n);
    TempDir scratch;
    const RunResult r = autoplay(scratch, (scratch.path / "data").string(), {"--scene", level});
    expectBotWon(r, level, n < 10 ? "Level" + std::to_string(n + 1) : level);
    if (const size_t at = r.out.find("autoplay:"); at != std::string::npos) std::cout << r.out.substr(at);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

// The same levels at frame rates from 30 to 1000 a second: the bot wins each, and the health it
// is left with stays within one enemy blow or two of what it keeps at 60.
class FrameRates : public ::testing::TestWithParam<const char*> {};

int healthLeft(const std::string& out) {
    const size_t at = out.find("health ");
    return at == std::string::npos ? -1000 : std::stoi(out.substr(at + 7));
}

TEST_P(FrameRates, TheOutcomeDoesNotDriftWithTheFrameRate) {
    const std::string level = GetParam();
    std::map<int, int> health;
    for (int fps : {30, 60, 240, 500, 1000}) {
        SCOPED_TRACE(fps);
        TempDir scratch;
        const RunResult r =
            autoplay(scratch, (scratch.path / "data").string(), {"--scene", level, "--fps", std::to_string(fps)});
        EXPECT_NE(r.out.find("autoplay: " + level + " won"), std::string::npos) << r.out;
        health[fps] = healthLeft(r.out);
        if (const size_t at = r.out.find("autoplay:"); at != std::string::npos) std::cout << fps << " fps: " << r.out.substr(at);
    }
    for (const auto& [fps, h] : health) EXPECT_NEAR(h, health[60], 50) << fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameRates, ::testing::Values("Level1", "Level3", "Level5"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace st::test
