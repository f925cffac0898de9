// What a command line, a special file or a damaged content folder can do to the program: each
// gives a clear line and its own exit status, never a hang, a crash or a silent 0.
#include "ScenarioRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace st::test {
namespace {

using ::testing::HasSubstr;

struct ProgramCase {
    std::vector<std::string> args;
    int exitCode;
    const char* said;  // on standard output or error
};

TEST(HostileInput, CommandLinesAndSpecialFilesGetTheirOwnStatus) {
    TempDir scratch;
    const std::string data = (scratch.path / "data").string();
    std::filesystem::create_directories(scratch.path / "a-folder");
    const ProgramCase cases[] = {
        {{"--autoplay", "--scene", "Level1", "--frames", "10"}, 5, "autoplay: no level played to its end"},
        {{"--seconds", "1e300"}, 2, "--seconds needs a number of seconds up to"},
        {{"--frames", "3", "--trace", "/dev/full"}, 6, "the trace could not be written to /dev/full"},
        {{"--input", (scratch.path / "a-folder").string()}, 2, "a directory, not a file"},
        {{"--input", "/dev/zero"}, 2, "/dev/zero: not a regular file"},
        {{"--frames", "1", "--seed", "18446744073709551615"}, 0, "1 frames"},
        {{"--frames", "1", "--seed", "18446744073709551616"}, 2, "--seed needs a whole number from 0 to"},
        {{"--frames", "1", "--seed", "-1"}, 2, "--seed needs a whole number"},
    };
    for (const ProgramCase& c : cases) {
        std::vector<std::string> args = {"--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const RunResult r = runStomptown(args, scratch);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_THAT(r.out + r.err, HasSubstr(c.said));
    }
}

// The shipped content copied, with one scene file changed by `edit`.
std::filesystem::path contentWith(const TempDir& scratch, const std::string& scene,
                                  const std::function<std::string(std::string)>& edit) {
    const auto dir = scratch.path / "content";
    std::filesystem::copy(std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "content", dir,
                          std::filesystem::copy_options::recursive);
    const auto file = dir / "scenes" / (scene + ".json");
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(file, std::ios::trunc) << edit(text);
    return dir;
}

TEST(HostileInput, TheBotSurvivesEnemiesPlacedAbsurdlyFar) {
    TempDir scratch;
    // Every enemy of Level1 stands 1e30 m away: no distance to them compares.
    const auto content = contentWith(scratch, "Level1", [](std::string text) {
        return std::regex_replace(text, std::regex(R"("position": \[-?[\d.]+, 0, -?[\d.]+\], "rotation": \[0, )"),
                                  R"("position": [1e30, 0, 1e30], "rotation": [0, )");
    });
    const RunResult r = runStomptown({"--autoplay", "--content", content.string(), "--data-dir",
                                      (scratch.path / "data").string(), "--scene", "Level1", "--frames", "240"},
                                     scratch);
    // They fall out of the world and the level is won, or the frames run out first: either way
    // the bot reports, and the run ends with a status rather than a crash.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 5) << r.exitCode << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("autoplay: "));
}

}  // namespace
}  // namespace st::test
