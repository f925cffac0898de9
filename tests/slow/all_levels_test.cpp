// The program's bot wins every level of the game within its time, with the default seed, and
// each win's next-level button stores the level that follows (Level10 its own name).
#include "helpers/AutoplayRun.h"

#include <gtest/gtest.h>

#include <iostream>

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

}  // namespace
}  // namespace st::test
