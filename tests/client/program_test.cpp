// The stomptown program in a window: --screenshot renders the demo scene and writes a PNG that
// shows the sky, the ground and the on-screen button where its anchors put it, at any window
// size; window-only options are refused in headless runs.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace st::test {
namespace {

using Program = ProgramTest;

TEST_F(Program, AScreenshotOfTheDemoShowsSkyGroundAndTheButtonAtItsAnchor) {
    struct Case {
        const char* size;
        int w, h;
    };
    for (const Case& c : {Case{"1280x720", 1280, 720}, Case{"640x360", 640, 360}}) {
        const auto shot = dir / (std::string("demo-") + c.size + ".png");
        const ProgramRun r = stomptown({"--scene", "Demo", "--screenshot", shot.string(), "--frames", "5", "--size", c.size}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const Png png(shot);
        ASSERT_EQ(png.w, c.w);
        ASSERT_EQ(png.h, c.h);
        const float k = static_cast<float>(c.w) / 1280.0f;
        auto px = [&](float x, float y) { return png.at(static_cast<int>(x * k), static_cast<int>(y * k)); };
        const unsigned char* sky = px(640, 40);
        EXPECT_GT(sky[2], 170) << c.size;
        EXPECT_GT(sky[2], sky[0] + 20) << c.size;
        const unsigned char* ground = px(300, 600);
        EXPECT_GT(ground[1], ground[0] + 20) << c.size;
        EXPECT_GT(ground[1], ground[2] + 20) << c.size;
        // The drop button: 200 × 80 reference units, 40 from the bottom right corner, scaled with the window.
        const unsigned char* button = px(1120, 610);  // above its label
        EXPECT_GT(button[2], 180) << c.size;
        EXPECT_LT(button[0], 90) << c.size;
        const unsigned char* beside = px(1140, 560);
        EXPECT_LT(beside[2], 180) << c.size;
    }
}

TEST_F(Program, WindowOptionsAreRefusedHeadless) {
    const ProgramRun r = stomptown({"--headless", "--screenshot", (dir / "x.png").string()}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("need the window"), std::string::npos) << r.err;
    const ProgramRun bad = stomptown({"--size", "big"}, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--size needs"), std::string::npos) << bad.err;
}

// --stats: the draw calls of the whole run, a mean and a maximum, not one frame's.
TEST_F(Program, StatsReportTheMeanAndTheMostDrawCallsOfAFrame) {
    const ProgramRun r = stomptown({"--scene", "Demo", "--stats", "--frames", "20", "--trace", "-"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string mark = "draw calls ";
    const size_t at = r.err.find(mark);
    ASSERT_NE(at, std::string::npos) << r.err;
    double mean = 0;
    int most = 0;
    ASSERT_EQ(std::sscanf(r.err.c_str() + at, "draw calls %lf a frame (at most %d)", &mean, &most), 2) << r.err;
    EXPECT_GT(mean, 1.0);
    EXPECT_LE(mean, most);
    EXPECT_NE(r.err.find("20 frames at 1280x720"), std::string::npos) << r.err;
}

// Sets environment variables for the programs the test starts, and puts them back afterwards.
class Environment {
public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// --stats also says where the resident memory lies at moments of the run. On software GL the
// renderer's warm-up builds the machine code of every state the passes draw in, so the first
// frames and the ones after build none: the shader compiler's pages, handed back after the
// warm-up, stay away, and no frame holds more than the warm-up did (a build in play would, on top
// of the level). (A GL without such a compiler shows none at any moment.) The GL's own cache of
// built code is off, as on a machine's first run, so that a state the warm-up missed costs a
// whole build. Bombardment has a terrain, the interface and shadows; in Level10 the bot soon
// has soldiers behind the giant, seen through him.
TEST_F(Program, StatsBreakTheMemoryDownAndTheFramesBuildNoShaderCode) {
    Environment env;
    env.set("MESA_SHADER_CACHE_DISABLE", "true");
    const struct {
        std::vector<std::string> args;
        int status;  // the bot's 5: stopped before the level's end
    } runs[] = {
        {{"--scene", "Bombardment", "--stats", "--frames", "40", "--trace", "-"}, 0},
        {{"--scene", "Level10", "--autoplay", "--stats", "--frames", "60"}, 5},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.args[1]);
        const ProgramRun r = stomptown(run.args, dir);
        ASSERT_EQ(r.status, run.status) << r.err;
        const std::string said = r.err + r.out;  // the bot's runs report on standard output
        auto figureAt = [&](const std::string& moment, const std::string& what) {
            const std::string mark = "stomptown: memory, " + moment + ": resident ";
            const size_t at = said.find(mark);
            if (at == std::string::npos) {
                ADD_FAILURE() << "no line for " << moment << " in\n" << said;
                return -1.0;
            }
            const std::string line = said.substr(at, said.find('\n', at) - at);
            const size_t c = line.find(what);
            EXPECT_NE(c, std::string::npos) << line;
            return c == std::string::npos ? -1.0 : std::atof(line.c_str() + c + what.size());
        };
        const double opened = figureAt("window open", "shader compiler ");
        const double warmed = figureAt("renderer built", "shader compiler ");
        const double first = figureAt("first frame drawn", "shader compiler ");
        const double last = figureAt("last frame", "shader compiler ");
        ASSERT_GE(opened, 0.0);
        if (opened == 0.0) GTEST_SKIP() << "this GL maps no shader compiler library";
        // Building one state's code touches 20-25 MB of the compiler.
        EXPECT_LE(first, warmed + 8.0) << said;
        EXPECT_LE(last, warmed + 8.0) << said;
#if !defined(__SANITIZE_ADDRESS__)  // a sanitizer's build holds on to freed memory: its resident set grows anyway
        EXPECT_LE(figureAt("last frame", "the most so far "), figureAt("renderer built", "the most so far ") + 6.0) << said;
#endif
    }
}


// A display nobody serves: the window is not opened on SDL's offscreen fallback, the program
// says why in one line and exits 4; asked for by SDL_VIDEODRIVER, the offscreen driver is used.
TEST_F(Program, AnUnreachableDisplayGivesExitFourAndOneLine) {
    int free = 4000;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
    std::string display(1, ':');
    display += std::to_string(free);
    Environment env;
    env.set("DISPLAY", display.c_str());
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    const ProgramRun r = stomptown({"--scene", "Demo", "--frames", "30"}, dir);
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(r.err.rfind("stomptown: no display to open a window on (DISPLAY=" + display + " reaches no display server", 0), 0u)
        << r.err;
    // One line of the program's own (a sanitizer build adds its report of suppressions after it).
    size_t own = 0;
    for (size_t at = 0; (at = r.err.find("stomptown:", at)) != std::string::npos; at += 10) ++own;
    EXPECT_EQ(own, 1u) << r.err;
    EXPECT_EQ(r.err.find("frames"), std::string::npos) << r.err;  // no run was reported

    env.set("DISPLAY", nullptr);
    const ProgramRun unset = stomptown({"--scene", "Demo", "--frames", "3"}, dir);
    EXPECT_EQ(unset.status, 4) << unset.err;
    EXPECT_NE(unset.err.find("DISPLAY is not set"), std::string::npos) << unset.err;

    env.set("SDL_VIDEODRIVER", "offscreen");
    const ProgramRun asked = stomptown({"--scene", "Demo", "--frames", "3"}, dir);
    EXPECT_EQ(asked.status, 0) << asked.err;
}

}  // namespace
}  // namespace st::test
