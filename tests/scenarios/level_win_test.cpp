// A level won by one giant blow, run whole through the program: the punch (or kick) control
// starts the attack clip, its hit volume fells the soldier, the soldier's marker goes in the physics step of
// the hit, and two seconds of game clock later the level is won: cue, win panel, clock stopped,
// one interstitial.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// The game clock the summary reports at the end of the run.
double finalClock(const RunResult& r) {
    const std::string mark = "game clock ";
    const size_t at = r.out.find(mark);
    return at == std::string::npos ? -1.0 : std::stod(r.out.substr(at + mark.size()));
}

struct Blow {
    const char* name;
    std::string input;
    const char* state;   // the giant's attack state
    double volumeOnAt;   // clip time at which that state's event switches its hit volume on
};

TEST(LevelWin, OneBlowFellsTheSoldierAndTheLevelIsWonTwoSecondsLater) {
    const Blow blows[] = {
        {"punch button", "0.5 click " + level::PunchButton + "\n", "Punch", 0.25},
        {"key x held", "0.5 key x down\n0.55 key x up\n", "Punch", 0.25},
        // J works the punch button as in a window: down presses it, up clicks it.
        {"key j pressed and let go", "0.45 key j down\n0.5 key J up\n", "Punch", 0.25},
        {"kick button", "0.5 click " + level::KickButton + "\n", "Kick", 0.3},
    };
    for (const Blow& c : blows) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult r = play(dir, "Level1", 3.5, c.input);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.events("error").empty()) << r.traceText;

        // The control starts the attack in the frame it is used.
        const auto punches = r.events("animstate", "state", c.state);
        ASSERT_FALSE(punches.empty());
        EXPECT_EQ(punches[0]["object"], level::Giant);
        EXPECT_NEAR(timeOf(punches[0]), 0.5, 1e-6);

        // The hit: the clip switches its volume on; the first physics step after that fells the
        // soldier, whose marker goes in that very step, before the frame's animators run (the
        // soldier's fall is entered later in the same frame).
        const auto markerGone = eventsOn(r, "deactivate", level::Marker);
        ASSERT_EQ(markerGone.size(), 1u) << r.traceText;
        const double hitAfterPunch = timeOf(markerGone[0]) - timeOf(punches[0]);
        EXPECT_GE(hitAfterPunch, c.volumeOnAt - 1e-6);
        EXPECT_LE(hitAfterPunch, c.volumeOnAt + 0.02 + kFrame + 1e-6);
        const auto fall = findEvent(r, [](const Json& e) {
            return e["type"] == "animstate" && e["object"] == level::Soldier && e["state"] == "Death";
        });
        const auto gone = findEvent(r, isEvent("deactivate", "object", level::Marker));
        ASSERT_TRUE(fall && gone);
        EXPECT_EQ(frameOf(r.trace[*fall]), frameOf(markerGone[0]));
        EXPECT_LT(*gone, *fall);

        // Two seconds of game clock after the frame the count read zero: the win, in its order.
        const auto shown = eventsOn(r, "activate", level::YouWin);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NEAR(timeOf(shown[0]) - timeOf(markerGone[0]), 2.0, kFrame + 1e-6);
        EXPECT_GE(timeOf(shown[0]) - timeOf(markerGone[0]), 2.0 - 1e-6);
        const auto cue = findEvent(r, isEvent("cue", "clip", "complete"));
        const auto panel = findEvent(r, isEvent("activate", "object", level::YouWin));
        const auto stop = findEvent(r, isEvent("timescale", "value", 0.0));
        const auto interstitial = findEvent(r, [](const Json& e) {
            return e["type"] == "advert" && e["event"] == "show" && e["kind"] == "interstitial";
        });
        ASSERT_TRUE(cue && panel && stop && interstitial) << r.traceText;
        EXPECT_LT(*cue, *panel);
        EXPECT_LT(*panel, *stop);
        EXPECT_LT(*stop, *interstitial);
        for (size_t i : {*cue, *stop, *interstitial}) EXPECT_EQ(frameOf(r.trace[i]), frameOf(shown[0]));

        // One advert of kind 1 (an interstitial was loaded), the clock stood still from the win.
        EXPECT_EQ(kindsOf(advertsOpened(r)), std::vector<std::string>{"interstitial"});
        EXPECT_EQ(r.events("log", "text", "okokokokokok").size(), 1u);
        EXPECT_EQ(timeScales(r), std::vector<double>{0.0});
        EXPECT_NEAR(finalClock(r), timeOf(shown[0]), 1e-5) << r.out;
        EXPECT_TRUE(eventsOn(r, "activate", level::YouLose).empty());
        EXPECT_TRUE(r.events("cue", "clip", "fail").empty());
    }
}

}  // namespace
}  // namespace st::test
