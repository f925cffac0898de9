// The main menu's Quit control (confirmed in the exit dialog) ends the run after its frame.
#include "helpers/Stomptown.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

TEST(Quit, ConfirmingTheExitDialogEndsTheRun) {
    TempDir dir;
    const auto input = dir.file("quit.txt",
                                "0.5 click Canvas/QuitButton\n"
                                "1.0 click Canvas/ExitDialog/Box/Yes\n");
    RunResult r = runStomptown({"--scene", "MainMenu", "--seconds", "5", "--input", input.string(), "--data-dir",
                                dir.path.string()},
                               dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto exits = r.events("exit");
    ASSERT_EQ(exits.size(), 1u) << r.traceText;
    EXPECT_EQ(exits[0]["frame"], 60);
    EXPECT_EQ(r.trace.back()["frame"], 60);  // nothing ran after the quitting frame
    EXPECT_NE(r.out.find("60 frames"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace st::test
