// A level whose countdown runs out (Level3: 2.5 s, the soldier never reached): the loss comes on
// the first frame the time left reaches -1 s, in its order (loss panel, one interstitial, audio
// paused, both control groups hidden, clock stopped), with no win and no cue; the loss panel's
// restart button brings the level back running with sound, asking for a video only.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

TEST(LevelTimeout, TheLossComesOneSecondAfterZeroAndTheRestartBringsTheLevelBack) {
    TempDir dir;
    // The restart comes once the loss's interstitial has closed itself (1 s of real time).
    RunResult r = play(dir, "Level3", 5.0, "4.6 click " + level::LoseRestartButton + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.traceText;
    ASSERT_EQ(sceneNames(r), (std::vector<std::string>{"Level3", "Level3"}));
    const double levelStart = timeOf(r.events("scene")[0]);

    // The label shows the whole seconds of the previous refresh: 0:00 on the first frame (the
    // scene's time2 is 0), then 0:02, 0:01 once 0.5 s have passed, and 0:00 from 1.5 s, which
    // stays for about two seconds until the loss.
    std::vector<std::string> labels;
    std::vector<double> labelTimes;
    for (const auto& e : eventsOn(r, "text", level::Timer)) {
        if (frameOf(e) >= frameOf(r.events("scene")[1])) break;  // the restarted run
        labels.push_back(e["text"].get<std::string>());
        labelTimes.push_back(timeOf(e) - levelStart);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0:00", "0:02", "0:01", "0:00"}));
    ASSERT_EQ(labelTimes.size(), 4u);
    EXPECT_NEAR(labelTimes[2], 0.5, 2 * kFrame);
    EXPECT_NEAR(labelTimes[3], 1.5, 2 * kFrame);

    const auto lost = eventsOn(r, "activate", level::YouLose);
    ASSERT_EQ(lost.size(), 1u) << r.traceText;
    const double lossAt = timeOf(lost[0]) - levelStart;
    EXPECT_GE(lossAt, 2.5 + 1.0 - 1e-6);
    EXPECT_LE(lossAt, 2.5 + 1.0 + 2 * kFrame);

    // Everything of the loss happens in that frame, in this order.
    const int64_t frame = frameOf(lost[0]);
    const auto panel = findEvent(r, isEvent("activate", "object", level::YouLose));
    const auto interstitial = findEvent(r, [](const Json& e) {
        return e["type"] == "advert" && e["event"] == "show" && e["kind"] == "interstitial";
    });
    const auto paused = findEvent(r, isEvent("audio-pause", "value", true));
    const auto controlsHidden = findEvent(r, isEvent("deactivate", "object", level::Controls));
    const auto controls2Hidden = findEvent(r, isEvent("deactivate", "object", level::Controls2));
    const auto stopped = findEvent(r, isEvent("timescale", "value", 0.0));
    ASSERT_TRUE(panel && interstitial && paused && controlsHidden && controls2Hidden && stopped) << r.traceText;
    const size_t order[] = {*panel, *interstitial, *paused, *controlsHidden, *controls2Hidden, *stopped};
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(frameOf(r.trace[order[i]]), frame) << "step " << i;
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << "step " << i;
        }
    }

    // One advert of kind 1; no win, no cue of either ending; the marker still stands.
    EXPECT_EQ(r.events("log", "text", "okokokokokok").size(), 1u);
    EXPECT_TRUE(eventsOn(r, "activate", level::YouWin).empty());
    EXPECT_TRUE(r.events("cue", "clip", "complete").empty());
    EXPECT_TRUE(r.events("cue", "clip", "fail").empty());
    EXPECT_TRUE(eventsOn(r, "deactivate", level::Marker).empty());

    // Restart from the loss panel: kind 2 shows a video, never an interstitial; sound and clock
    // come back before the level loads again.
    const auto restart = eventsOn(r, "ui", level::LoseRestartButton);
    ASSERT_EQ(restart.size(), 1u);
    const auto opened = advertsOpened(r);
    EXPECT_EQ(kindsOf(opened), (std::vector<std::string>{"interstitial", "video"}));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(frameOf(opened[1]), frameOf(restart[0]));
    EXPECT_EQ(timeScales(r), (std::vector<double>{0.0, 1.0}));
    const auto audio = r.events("audio-pause");
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_EQ(audio[1]["value"], false);
    EXPECT_EQ(frameOf(audio[1]), frameOf(restart[0]));
    EXPECT_EQ(frameOf(r.events("scene")[1]), frameOf(restart[0]));
    // The new run of the level shows its controls again.
    EXPECT_EQ(eventsOn(r, "activate", level::Controls).size(), 2u);
}

}  // namespace
}  // namespace st::test
