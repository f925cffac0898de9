// The demo scene run whole through the program: the pieces work together, the trace is the same
// byte for byte on a second run, and bad input is refused with one clear line.
#include "helpers/Stomptown.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

const std::string kDemoInput = STOMPTOWN_SOURCE_DIR "/content/demo-input.txt";

int logsStartingWith(const RunResult& r, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the very start, so a prefix further
    // inside a text does not count.
    for (const auto& e : r.events("log"))
        if (e["text"].get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(DemoScene, ButtonsSpawnCratesThatFallIntoTheZone) {
    TempDir dir;
    RunResult r = runStomptown({"--scene", "Demo", "--seconds", "6", "--input", kDemoInput, "--data-dir",
                                dir.path.string()},
                               dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.events("scene").size(), 1u);
    EXPECT_EQ(r.events("scene")[0]["name"], "Demo");
    // The " at" after the number keeps a longer one, such as Crate10, from counting as Crate1.
    EXPECT_EQ(logsStartingWith(r, "dropped Crate1 at"), 1);
    EXPECT_EQ(logsStartingWith(r, "dropped Crate4 at"), 1);  // the tap on the spawner
    // No number here, so catches count in whatever order the crates land.
    EXPECT_EQ(logsStartingWith(r, "caught Crate"), 4);
    EXPECT_EQ(r.events("ui").size(), 3u);
    EXPECT_TRUE(r.events("error").empty()) << r.traceText;
    // The clock logs once a second of game time, from its first frame on.
    EXPECT_EQ(logsStartingWith(r, "clock "), 5);
    // Frame 61 at 60 frames a second is 61/60 = 1.0167 s, printed as 1.02. Later logs follow a
    // second apart up to 5.02; the next, at 6.02, would fall after the run's end, which leaves
    // five.
    EXPECT_EQ(r.events("log", "text", "clock 1.02 s").size(), 1u);
    // 6 s at 60 frames a second.
    EXPECT_NE(r.out.find("360 frames"), std::string::npos) << r.out;
}

TEST(DemoScene, TheSameRunGivesTheSameTraceByteForByte) {
    TempDir dir;
    // Both runs get the same data folder as well as the same seed, so the traces match only if
    // nothing the first run leaves there shows in the second.
    const std::vector<std::string> args = {"--scene", "Demo", "--seconds", "5", "--seed", "7", "--input", kDemoInput,
                                           "--data-dir", dir.path.string()};
    RunResult a = runStomptown(args, dir);
    RunResult b = runStomptown(args, dir);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // Two empty traces would also be equal, so the comparison needs this first.
    ASSERT_FALSE(a.traceText.empty());
    EXPECT_EQ(a.traceText, b.traceText);
    // Only the seed differs from the runs above, so a changed trace can be put down to it.
    RunResult c = runStomptown({"--scene", "Demo", "--seconds", "5", "--seed", "8", "--input", kDemoInput,
                                "--data-dir", dir.path.string()},
                               dir);
    EXPECT_NE(a.traceText, c.traceText);  // the seed moves the crates
}

TEST(DemoScene, BadRunsFailWithOneClearLine) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const auto badScript = dir.file("bad.txt", "1.0 axis Vertical 1\n2.0 fly away\n");
    // Exit code 2 stands for a bad option or input script, 3 for a scene that could not be loaded.
    const Case cases[] = {
        {{"--frames", "ten"}, 2, "--frames needs a whole number"},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--frames", "10", "--seconds", "1"}, 2, "not both"},
        {{"--scene", "NoSuchScene"}, 3, "scene 'NoSuchScene' could not be loaded"},
        {{"--scene", "../../etc/passwd"}, 3, "could not be loaded"},
        {{"--input", badScript.string()}, 2, "line 2: unknown command 'fly'"},
        {{"--input", (dir.path / "missing.txt").string()}, 2, "cannot read"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Goes after the case's own arguments, whose options all have their values already, so
        // none takes "--data-dir" as its value.
        args.insert(args.end(), {"--data-dir", dir.path.string()});
        RunResult r = runStomptown(args, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
        // One newline means one finished line: a second message, or one without a line end, fails
        // here.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace st::test
