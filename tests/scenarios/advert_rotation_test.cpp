// Five level endings in one run of the app: Level1 won again and again (the key "x" held, so
// each new giant punches at once), restarted from the win panel. The advertising front of the
// first scene outlives every restart, so its rotation carries on: interstitial, interstitial,
// interstitial, rewarded video, and an interstitial again; the restarts ask for kind 2, which
// only ever shows a video of the video service.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// Restarts 4 s apart: a win comes 2.3 s into a level, its advert closes itself after 1 s of real
// time, and a closed interstitial's successor loads in 0.5 s.
const char* kFiveWins =
    "0.0 key x down\n"
    "4.0 click Level/Hud/YouWin/Restart\n"
    "8.0 click Level/Hud/YouWin/Restart\n"
    "12.0 click Level/Hud/YouWin/Restart\n"
    "16.0 click Level/Hud/YouWin/Restart\n";

TEST(AdvertRotation, LevelEndingsShowThreeInterstitialsThenTheRewardedVideo) {
    TempDir dir;
    RunResult r = play(dir, "Level1", 19.0, kFiveWins);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.traceText;
    ASSERT_EQ(sceneNames(r), std::vector<std::string>(5, "Level1"));

    // One front for the whole run: the copies in the restarted scenes give way to it.
    EXPECT_EQ(r.events("advert", "event", "init").size(), 2u);  // the display and the video service
    EXPECT_EQ(r.events("advert", "kind", "rewarded").front()["event"], "request");

    const auto wins = eventsOn(r, "activate", level::YouWin);
    const auto restarts = eventsOn(r, "ui", level::RestartButton);
    ASSERT_EQ(wins.size(), 5u) << r.traceText;
    ASSERT_EQ(restarts.size(), 4u);

    std::vector<Json> display, video;
    for (const Json& e : advertsOpened(r)) (e["kind"] == "video" ? video : display).push_back(e);
    EXPECT_EQ(kindsOf(display),
              (std::vector<std::string>{"interstitial", "interstitial", "interstitial", "rewarded", "interstitial"}));
    ASSERT_EQ(display.size(), wins.size());
    for (size_t i = 0; i < wins.size(); ++i) EXPECT_EQ(frameOf(display[i]), frameOf(wins[i])) << "ending " << i;
    ASSERT_EQ(video.size(), restarts.size());
    for (size_t i = 0; i < restarts.size(); ++i) EXPECT_EQ(frameOf(video[i]), frameOf(restarts[i])) << "restart " << i;
    EXPECT_EQ(r.events("log", "text", "okokokokokok").size(), 4u);
    // Nothing was refused: every advert asked for was loaded and the panel was free.
    EXPECT_EQ(r.events("advert", "event", "show").size(), display.size() + video.size());

    // Each closed interstitial is replaced by exactly one new one.
    int closedInterstitials = 0, interstitialRequests = 0;
    for (const Json& e : r.events("advert", "kind", "interstitial")) {
        closedInterstitials += e["event"] == "closed";
        interstitialRequests += e["event"] == "request";
    }
    EXPECT_EQ(closedInterstitials, 3);  // of the four shown, the last is still on screen when the run ends
    EXPECT_EQ(interstitialRequests, 1 + closedInterstitials);
}

// Back to the scene that holds the front: its copy there gives way, so the services start once
// and the medium rectangle of the first scene is never asked for again; each visit of the
// selection screen asks for a standard banner, which the button leaving it hides.
TEST(AdvertRotation, ReturningToTheFirstSceneKeepsTheOneFront) {
    TempDir dir;
    RunResult r = play(dir, "", 2.5, "0.5 tap Canvas/Play\n1.0 click Canvas/Back\n1.5 tap Canvas/Play\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(sceneNames(r), (std::vector<std::string>{"MainMenu", "Level_selection", "MainMenu", "Level_selection"}));
    EXPECT_EQ(r.events("advert", "event", "init").size(), 2u);
    EXPECT_EQ(r.events("advert", "kind", "interstitial").front()["event"], "request");
    EXPECT_EQ(r.events("advert", "kind", "interstitial").size(), 2u);  // one request, one load

    std::vector<std::string> requested;
    for (const Json& e : r.events("banner", "event", "request")) requested.push_back(e["size"]);
    EXPECT_EQ(requested, (std::vector<std::string>{"300x250", "320x50", "320x50"}));
    const auto hidden = r.events("banner", "event", "hide");
    const auto clicks = r.events("ui", "event", "click");
    ASSERT_EQ(hidden.size(), 3u);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(hidden[0]["size"], "300x250");
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(frameOf(hidden[i]), frameOf(clicks[i])) << "click " << i;
}

}  // namespace
}  // namespace st::test
