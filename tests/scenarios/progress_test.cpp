// The road of a level across three runs of the app sharing one settings store: main menu →
// level selection → loading screen (the level takes over at the bar's 60 percent step, 5 s after
// its first step) → level won → next-level button, which records the progress; a new process
// reads it back and opens the lock overlays; finishing an earlier level never moves it back.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace st::test {
namespace {

const std::string kLock2 = "Canvas/Level2Button/Lock2";
const std::string kLock3 = "Canvas/Level3Button/Lock3";

std::vector<Json> storeWrites(const RunResult& r) { return r.events("store"); }

Json write(const std::string& key, const std::string& value) {
    return Json{{"key", key}, {"kind", "string"}, {"value", value}};
}

// The events without their frame, time and type: what was written.
std::vector<Json> payloads(std::vector<Json> events) {
    for (Json& e : events) {
        e.erase("frame");
        e.erase("time");
        e.erase("type");
    }
    return events;
}

// Frames of the "scene" events named `name`.
std::vector<int64_t> sceneFrames(const RunResult& r, const std::string& name) {
    std::vector<int64_t> out;
    for (const Json& e : r.events("scene", "name", name)) out.push_back(frameOf(e));
    return out;
}

// The loading screen hands over at its 60 percent step: 5 s after its first step, which runs on
// the screen's first frame.
void expectTakeoverAtSixtyPercent(const RunResult& r, const std::string& levelName) {
    const auto loading = r.events("scene", "name", "LoadingLevel");
    const auto level = r.events("scene", "name", levelName);
    ASSERT_EQ(loading.size(), 1u);
    ASSERT_FALSE(level.empty());
    const double waited = timeOf(level[0]) - timeOf(loading[0]);
    EXPECT_GE(waited, 5.0);
    EXPECT_LE(waited, 5.0 + 2 * kFrame);
    // The bar's steps, one a second from the screen's first frame: 10, 20, ... 60 percent, and the
    // level takes over in the frame of the 60 percent step.
    std::vector<double> fills, at;
    for (const auto& e : eventsOn(r, "fill", "Canvas/Bar")) {
        if (frameOf(e) > frameOf(level[0])) break;
        fills.push_back(std::round(e["value"].get<double>() * 100.0));
        at.push_back(timeOf(e) - timeOf(loading[0]));
    }
    EXPECT_EQ(fills, (std::vector<double>{10, 20, 30, 40, 50, 60}));
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], static_cast<double>(i), 2 * kFrame) << "step " << i;
}

TEST(Progress, TheNextLevelButtonRecordsProgressThatLaterRunsReadAndNeverLower) {
    TempDir dir;
    const std::string data = (dir.path / "store").string();

    {
        SCOPED_TRACE("first run: menu, selection, loading screen, Level1 won, next level");
        RunResult r = play(dir, "", 10.5,
                           "0.5 tap Canvas/Play\n"
                           "0.8 click Canvas/Go\n"  // no level chosen yet: refused
                           "1.0 click Canvas/Level1Button\n"
                           "1.5 click Canvas/Go\n"
                           "7.0 click " + level::PunchButton + "\n"
                           "10.0 click " + level::NextButton + "\n",
                           data);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.events("error").empty()) << r.traceText;
        EXPECT_EQ(sceneNames(r), (std::vector<std::string>{"MainMenu", "Level_selection", "LoadingLevel", "Level1",
                                                          "Level_selection"}));
        const auto goClicks = eventsOn(r, "ui", "Canvas/Go");
        ASSERT_EQ(goClicks.size(), 2u);
        EXPECT_EQ(goClicks[0]["ignored"], "not interactable");
        EXPECT_FALSE(goClicks[1].contains("ignored"));

        EXPECT_EQ(payloads(storeWrites(r)),
                  (std::vector<Json>{write("leveltoloadz", "Level1"), write("savedlevel", "Level2")}));
        EXPECT_EQ(eventsOn(r, "activate", "Canvas/Highlight1").size(), 1u);
        EXPECT_TRUE(eventsOn(r, "activate", "Canvas/Highlight2").empty());
        expectTakeoverAtSixtyPercent(r, "Level1");
        // Each visit of the selection screen asks for the standard banner.
        int standardBanners = 0;
        for (const Json& e : r.events("banner", "event", "request")) standardBanners += e["size"] == "320x50";
        EXPECT_EQ(standardBanners, 2);

        // First visit: all locked. Second visit (after the next-level button): level 2 opens.
        const auto visits = sceneFrames(r, "Level_selection");
        ASSERT_EQ(visits.size(), 2u);
        const auto lock2 = eventsOn(r, "deactivate", kLock2);
        ASSERT_EQ(lock2.size(), 1u);
        EXPECT_EQ(frameOf(lock2[0]), visits[1] + 1);  // the screen's first frame
        EXPECT_TRUE(eventsOn(r, "deactivate", kLock3).empty());
    }
    {
        SCOPED_TRACE("second run: the stored progress opens level 2 at once; Level2 won");
        RunResult r = play(dir, "Level_selection", 10.0,
                           "0.5 click Canvas/Level2Button\n"
                           "1.0 click Canvas/Go\n"
                           "6.5 click " + level::PunchButton + "\n"
                           "9.5 click " + level::NextButton + "\n",
                           data);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(sceneNames(r),
                  (std::vector<std::string>{"Level_selection", "LoadingLevel", "Level2", "Level_selection"}));
        const auto lock2 = eventsOn(r, "deactivate", kLock2);
        ASSERT_EQ(lock2.size(), 2u);
        EXPECT_EQ(frameOf(lock2[0]), 1);  // read back on the first frame, before any input
        const auto lock3 = eventsOn(r, "deactivate", kLock3);
        ASSERT_EQ(lock3.size(), 1u);  // only on the visit after Level2
        EXPECT_EQ(frameOf(lock3[0]), sceneFrames(r, "Level_selection")[1] + 1);
        EXPECT_EQ(payloads(storeWrites(r)),
                  (std::vector<Json>{write("leveltoloadz", "Level2"), write("savedlevel", "Level3")}));
        expectTakeoverAtSixtyPercent(r, "Level2");
    }
    {
        SCOPED_TRACE("third run: Level1 won again; its next-level button leaves the progress as it was");
        RunResult r = play(dir, "Level1", 4.0,
                           "0.5 click " + level::PunchButton + "\n" + "3.5 click " + level::NextButton + "\n", data);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(sceneNames(r), (std::vector<std::string>{"Level1", "Level_selection"}));
        EXPECT_EQ(eventsOn(r, "ui", level::NextButton).size(), 1u);
        EXPECT_TRUE(storeWrites(r).empty()) << r.traceText;
        EXPECT_EQ(eventsOn(r, "deactivate", kLock2).size(), 1u);
        EXPECT_EQ(eventsOn(r, "deactivate", kLock3).size(), 1u);
    }
}

}  // namespace
}  // namespace st::test
