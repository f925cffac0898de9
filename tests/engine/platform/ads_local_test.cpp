// The local advertising services: loads on real time after the configured delay, fills by rule
// from their own generator, the one full-screen panel (self-closing in headless runs), banner
// views, video results and the trace of all of it.
#include "engine/platform/AdPlatform.h"

#include "engine/core/World.h"
#include "helpers/FakeAds.h"
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st {
namespace {

// The tests drive loads and panels by stepping frames of a test world, then compare the state of
// the services with the order of the traced events. The fixture joins that world to the
// advertising system and collects the trace lines of type advert and banner in the order they
// come. A test sets up its config first, because the constructor hands it over to the platform,
// and then works through display() and video().
struct LocalAds {
    explicit LocalAds(LocalAdConfig config = {}) {
        // The listener goes in before the system is added, so lines traced while the platform is
        // being built would be caught too. It captures this, so a LocalAds must not be copied or
        // moved.
        t.world.trace().setListener([this](const Json& j) {
            if (j["type"] == "advert" || j["type"] == "banner") events.push_back(j);
        });
        // The world owns the system; the raw pointer is good for as long as the world is.
        platform = &t.world.addSystem(std::make_unique<AdPlatform>(t.world, std::move(config)));
    }
    DisplayAdService& display() { return *platform->display(); }
    VideoAdService& video() { return *platform->video(); }
    // "event kind" of every advert line, "event size anchor" of banner lines.
    std::vector<std::string> summary() const {
        // A banner line gives "loaded banner 320x50 bottom-centre", an advert line "loaded
        // interstitial". An advert line without a kind, such as init, gives the bare event name.
        std::vector<std::string> out;
        for (const auto& j : events) {
            std::string s = j["event"].get<std::string>();
            if (j["type"] == "banner")
                s += " banner " + j["size"].get<std::string>() + " " + j["anchor"].get<std::string>();
            else if (j.contains("kind"))
                s += " " + j["kind"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }
    test::TestWorld t;
    AdPlatform* platform = nullptr;
    std::vector<Json> events;
};

TEST(LocalAds, LoadsFinishAfterTheDelayOfRealTimeWhileTheGameClockStandsStill) {
    // Two delays tell a load that follows the config from one with a fixed duration.
    for (double delay : {0.25, 1.0}) {
        SCOPED_TRACE(delay);
        LocalAdConfig config;
        config.loadDelaySeconds = delay;
        LocalAds ads(config);
        // With the game clock stopped, a load can finish only if it counts real time. The last
        // check of the loop confirms that the game time never moved.
        ads.t.world.setTimeScale(0.0f);
        auto inter = ads.display().createInterstitial("unit");
        auto rewarded = ads.display().rewardedVideo();
        auto banner = ads.display().createBanner("b", AdSize::Banner, AdPosition::Bottom);
        inter->loadAd(AdRequest{});
        rewarded->loadAd(AdRequest{}, "r");
        banner->loadAd(AdRequest{});
        // The video service needs no load call: initialize starts the load of its placement.
        ads.video().initialize("g");

        // This stops one frame short of the delay. At 60 frames a second, 0.25 s is 15 frames: 14
        // run here and everything is still pending, then the 15th completes all four loads.
        ads.t.seconds(delay - 1.0 / 60);
        EXPECT_FALSE(inter->isLoaded());
        EXPECT_FALSE(rewarded->isLoaded());
        EXPECT_FALSE(ads.video().isReady("video"));
        EXPECT_FALSE(ads.platform->banners().front().visible);
        ads.t.frames(1);
        EXPECT_TRUE(inter->isLoaded());
        EXPECT_TRUE(rewarded->isLoaded());
        EXPECT_TRUE(ads.video().isReady("video"));
        EXPECT_FALSE(ads.video().isReady("other"));
        EXPECT_TRUE(ads.platform->banners().front().visible);
        EXPECT_EQ(ads.t.world.time(), 0.0);
    }
}

TEST(LocalAds, FillFollowsItsRuleAndLeavesTheGameRandomSequenceAlone) {
    // Makes 200 requests in a fresh world and returns one character for each, '1' for filled and
    // '0' for empty, so that whole sequences can be compared. The zero delay lets a single frame
    // settle each request.
    auto outcomes = [](AdFill fill, double fraction, uint64_t seed) {
        LocalAdConfig config;
        config.fill = fill;
        config.fillFraction = fraction;
        config.fillSeed = seed;
        config.loadDelaySeconds = 0.0;
        LocalAds ads(config);
        // The game's generator is seeded here and compared at the end with a fresh one of the same
        // seed. A single draw by the adverts in between would shift the sequence and make the two
        // numbers differ.
        ads.t.world.random().setSeed(7);
        std::string out;
        for (int i = 0; i < 200; ++i) {
            auto inter = ads.display().createInterstitial("u");
            inter->loadAd(AdRequest{});
            ads.t.frames(1);
            out += inter->isLoaded() ? '1' : '0';
        }
        Random fresh(7);
        EXPECT_EQ(ads.t.world.random().nextU32(), fresh.nextU32()) << "adverts drew from the game's generator";
        return out;
    };
    // The fraction is set against the rule in both calls, 0.0 with Always and 1.0 with Never, to
    // show that these rules ignore it.
    EXPECT_EQ(outcomes(AdFill::Always, 0.0, 1), std::string(200, '1'));
    EXPECT_EQ(outcomes(AdFill::Never, 1.0, 1), std::string(200, '0'));
    const std::string a = outcomes(AdFill::Fraction, 0.5, 3);
    // The seed alone decides the sequence: seed 3 repeats itself exactly, seed 4 gives another
    // one.
    EXPECT_EQ(a, outcomes(AdFill::Fraction, 0.5, 3));
    EXPECT_NE(a, outcomes(AdFill::Fraction, 0.5, 4));
    // About 100 of the 200 should fill. The standard deviation is near 7, so the bounds lie some
    // four deviations out, and the fixed seed makes the count the same on every run.
    const auto filled = std::count(a.begin(), a.end(), '1');
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
    // The ends of the range must be exact: 1.0 may not miss one request and 0.0 may not fill one.
    EXPECT_EQ(outcomes(AdFill::Fraction, 1.0, 3), std::string(200, '1'));
    EXPECT_EQ(outcomes(AdFill::Fraction, 0.0, 3), std::string(200, '0'));
}

TEST(LocalAds, HeadlessPanelClosesByItselfOnRealTimeAndTheClosedEventComesOnce) {
    LocalAdConfig config;
    config.loadDelaySeconds = 0.1;
    config.selfCloseSeconds = 1.0;
    LocalAds ads(config);
    // The stopped game clock shows that the self-closing timer, like the load, runs on real time.
    ads.t.world.setTimeScale(0.0f);
    auto inter = ads.display().createInterstitial("u");
    int closed = 0;
    inter->onAdClosed([&] { ++closed; });
    inter->loadAd(AdRequest{});
    ads.t.seconds(0.1);
    ASSERT_TRUE(inter->isLoaded());

    inter->show();
    EXPECT_TRUE(ads.platform->fullScreenOpen());
    EXPECT_EQ(ads.platform->fullScreenKind(), "interstitial");
    EXPECT_FALSE(inter->isLoaded()) << "an interstitial shows once per load";
    // After 59 of the 60 frames the panel is still up. The next frame both takes it down and
    // raises the closed event.
    ads.t.seconds(1.0 - 1.0 / 60);
    EXPECT_TRUE(ads.platform->fullScreenOpen());
    EXPECT_EQ(closed, 0);
    ads.t.frames(1);
    EXPECT_FALSE(ads.platform->fullScreenOpen());
    EXPECT_EQ(closed, 1);
    // Three times the self-close time passes, so a timer that was left running would raise a
    // second event here.
    ads.t.seconds(3.0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.summary(), (std::vector<std::string>{"request interstitial", "loaded interstitial",
                                                       "show interstitial", "closed interstitial"}));
}

TEST(LocalAds, WindowedPanelWaitsForTheCloseButtonAndRefusesASecondAdvert) {
    LocalAdConfig config;
    config.loadDelaySeconds = 0.0;
    // No self-close time is configured, and the panel then stays up until it is closed by a call,
    // even through the ten seconds below.
    LocalAds ads(config);
    auto inter = ads.display().createInterstitial("u");
    auto rewarded = ads.display().rewardedVideo();
    // Since both calls return the same object, handlers set through one are in force for every
    // holder.
    EXPECT_EQ(rewarded, ads.display().rewardedVideo()) << "one shared rewarded video";
    int interClosed = 0, rewardedClosed = 0;
    inter->onAdClosed([&] { ++interClosed; });
    rewarded->onAdClosed([&] { ++rewardedClosed; });
    inter->loadAd(AdRequest{});
    rewarded->loadAd(AdRequest{}, "r");
    ads.t.frames(1);

    rewarded->show();
    inter->show();  // refused: the rewarded video is up
    EXPECT_EQ(ads.platform->fullScreenKind(), "rewarded");
    // A refused show does not use up the load, so the interstitial can still be shown later.
    EXPECT_TRUE(inter->isLoaded());
    ads.t.seconds(10.0);
    EXPECT_TRUE(ads.platform->fullScreenOpen());

    // The panel is down when this call returns, but the handler runs only in the next frame. A
    // caller must not count on its closed handler having run by then.
    ads.platform->closeFullScreen();
    EXPECT_FALSE(ads.platform->fullScreenOpen());
    EXPECT_EQ(rewardedClosed, 0) << "closed events come on the main loop, not inside the client's call";
    ads.t.frames(1);
    EXPECT_EQ(rewardedClosed, 1);
    EXPECT_EQ(interClosed, 0);
    ASSERT_GE(ads.events.size(), 2u);
    // The closing of the rewarded video is the last event, so the refusal is the one before it.
    // The size check above keeps the subtraction from wrapping round.
    const Json& refused = ads.events[ads.events.size() - 2];
    EXPECT_EQ(refused["event"], "show");
    EXPECT_EQ(refused["kind"], "interstitial");
    EXPECT_EQ(refused["opened"], false);
    EXPECT_EQ(refused["reason"], "panel-open");
}

TEST(LocalAds, ADestroyedInterstitialDropsItsLoadAndRaisesNoEvent) {
    LocalAds ads;
    auto inter = ads.display().createInterstitial("u");
    int closed = 0;
    inter->onAdClosed([&] { ++closed; });
    inter->loadAd(AdRequest{});
    // The interstitial is destroyed before a single frame has run, while its load is still
    // pending. The trace below has no loaded line, so the load was dropped and not merely hidden.
    inter->destroy();
    ads.t.seconds(1.0);
    EXPECT_FALSE(inter->isLoaded());
    // Showing a destroyed interstitial does nothing at all: no panel opens, and not even a refused
    // show is traced. Closing with no panel up is just as quiet and raises no closed event.
    inter->show();
    ads.platform->closeFullScreen();
    ads.t.frames(1);
    EXPECT_FALSE(ads.platform->fullScreenOpen());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ads.summary(), (std::vector<std::string>{"request interstitial", "release interstitial"}));
}

TEST(LocalAds, BannerViewsShowOnceLoadedUnlessHiddenAndReleaseForGood) {
    LocalAdConfig config;
    config.loadDelaySeconds = 0.5;
    LocalAds ads(config);
    // The three views part ways before the first frame: one is left alone, one hidden and one
    // destroyed.
    auto big = ads.display().createBanner("b", AdSize::MediumRectangle, AdPosition::BottomLeft);
    auto early = ads.display().createBanner("b", AdSize::Banner, AdPosition::Bottom);
    auto dropped = ads.display().createBanner("b", AdSize::Banner, AdPosition::Bottom);
    big->loadAd(AdRequest{});
    early->loadAd(AdRequest{});
    dropped->loadAd(AdRequest{});
    early->hide();     // hidden before its load finished: stays hidden
    dropped->destroy();  // released before its load finished: never loads
    ads.t.seconds(0.5);

    // Released views stay in the list, so the size is still 3 and the indexes follow the order of
    // creation. The reference is kept, and the checks after big->destroy() read the changed state
    // through it.
    const auto& views = ads.platform->banners();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].size, AdSize::MediumRectangle);
    EXPECT_EQ(views[0].position, AdPosition::BottomLeft);
    EXPECT_TRUE(views[0].loaded && views[0].visible && !views[0].released);
    // Hiding holds back only the display; the load itself still completes.
    EXPECT_TRUE(views[1].loaded && !views[1].visible && views[1].hidden);
    EXPECT_TRUE(!views[2].loaded && !views[2].visible && views[2].released);
    big->destroy();
    // A release takes a visible view off the screen at once, without waiting for a frame.
    EXPECT_TRUE(views[0].released && !views[0].visible);
    big->hide();  // nothing more happens to a released view

    // Hide and release are traced when called, so they come before the loaded lines, which wait
    // for the 0.5 s. The list has no hide line for the released big view.
    EXPECT_EQ(ads.summary(), (std::vector<std::string>{
                                 "request banner 300x250 bottom-left", "request banner 320x50 bottom-centre",
                                 "request banner 320x50 bottom-centre", "hide banner 320x50 bottom-centre",
                                 "release banner 320x50 bottom-centre", "loaded banner 300x250 bottom-left",
                                 "loaded banner 320x50 bottom-centre", "release banner 300x250 bottom-left"}));
    // The id ties a trace line to its view.
    EXPECT_EQ(ads.events.front()["id"], views[0].id);
}

TEST(LocalAds, VideoResultsComeWhenThePanelClosesAndThePlacementLoadsAgain) {
    struct Case {
        ShowResult configured;
        const char* traced;
    };
    // Both results are run to show that the configured one reaches the callback and the trace
    // unchanged.
    for (const Case& c : {Case{ShowResult::Finished, "finished"}, Case{ShowResult::Skipped, "skipped"}}) {
        LocalAdConfig config;
        config.loadDelaySeconds = 0.2;
        config.selfCloseSeconds = 1.0;
        config.videoResult = c.configured;
        LocalAds ads(config);
        ads.video().initialize("game-7");
        std::vector<ShowResult> results;
        ShowOptions options;
        options.resultCallback = [&](ShowResult r) { results.push_back(r); };

        ads.video().show("video", options);  // not ready yet: fails, on the main loop
        EXPECT_TRUE(results.empty());
        ads.t.frames(1);
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});

        // The failed show left the load from initialize running. With the frame above it has now
        // had 13 frames, against the 12 that 0.2 s needs.
        ads.t.seconds(0.2);
        ASSERT_TRUE(ads.video().isReady("video"));
        ads.video().show("video", options);
        EXPECT_EQ(ads.platform->fullScreenKind(), "video");
        EXPECT_FALSE(ads.video().isReady("video"));
        ads.t.seconds(1.0);
        EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, c.configured}));
        // Closing the panel starts the next load without another initialize call, so the placement
        // is ready again after one load delay.
        ads.t.seconds(0.2);
        EXPECT_TRUE(ads.video().isReady("video"));

        EXPECT_EQ(ads.events.front()["event"], "init");
        EXPECT_EQ(ads.events.front()["game"], "game-7");
        // Two more lines follow the result by the time the placement is ready again. Frames or
        // calls added before this point can shift the index.
        const Json& result = ads.events[ads.events.size() - 3];
        EXPECT_EQ(result["event"], "result");
        EXPECT_EQ(result["placement"], "video");
        EXPECT_EQ(result["result"], c.traced);
    }
}

TEST(LocalAds, AnEmptyVideoPlacementTriesAgainAfterTheRetryDelay) {
    LocalAdConfig config;
    config.loadDelaySeconds = 0.1;
    config.fill = AdFill::Never;
    config.videoRetrySeconds = 2.0;
    LocalAds ads(config);
    ads.video().initialize("g");
    ads.t.seconds(0.1);
    // The config is changed in the running service. The empty answer already given stands, and the
    // next attempt uses the new rule.
    ads.platform->local().config().fill = AdFill::Always;
    // This brings the clock to 2.0 s, still too early. The next step reaches 2.1 s, which is 2.0 s
    // after the empty answer; the second load's own 0.1 s fits within that time.
    ads.t.seconds(1.9);
    EXPECT_FALSE(ads.video().isReady("video"));
    ads.t.seconds(0.1);
    EXPECT_TRUE(ads.video().isReady("video"));
    EXPECT_EQ(ads.summary(), (std::vector<std::string>{"init", "request video", "no-fill video", "request video",
                                                       "loaded video"}));
}

TEST(AdPlatformServices, FakesSwapInAndTheLocalServicesComeBack) {
    test::TestWorld t;
    // Before an advertising system is in the world, both lookups return null, so callers have to
    // check.
    EXPECT_EQ(displayAds(t.world), nullptr);
    EXPECT_EQ(videoAds(t.world), nullptr);
    test::FakeAds fake = test::FakeAds::install(t.world);
    EXPECT_EQ(displayAds(t.world), fake.display.get());
    EXPECT_EQ(videoAds(t.world), fake.video.get());
    auto* platform = t.world.system<AdPlatform>();
    // Null here means going back to the local service, not having none: the lookup below returns a
    // working service again.
    platform->setDisplay(nullptr);
    platform->setVideo(nullptr);
    auto inter = displayAds(t.world)->createInterstitial("u");
    inter->loadAd(AdRequest{});
    t.seconds(1.0);
    EXPECT_TRUE(inter->isLoaded());
    // The fakes are still alive but saw none of the calls made after they were swapped out.
    EXPECT_TRUE(fake.calls->empty());
}

}  // namespace
}  // namespace st
