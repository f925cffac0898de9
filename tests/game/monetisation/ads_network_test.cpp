// The advertising front over controllable services: creation, the kkk rotation, the video-only
// buttons, one front per run, replacement after closes, and banners that do not pile up.
#include "game/monetisation/AdsNetwork.h"

#include "engine/core/World.h"
#include "helpers/FakeAds.h"
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st::game {
namespace {

using st::test::AdCalls;
using st::test::FakeAds;
using st::test::FakeBanner;
using st::test::FakeInterstitial;

// Reads the counter through the type's registered fields, looked up by name at run time. Renaming
// the registered field would still compile and break here only when the tests run.
int kkkOf(const AdsNetwork& front) { return typeInfoOf<AdsNetwork>().field("kkk")->write(front).get<int>(); }

// A detached object holding a front with its tunings set, as a scene file makes it.
std::shared_ptr<GameObject> frontObject(const std::string& name, const std::string& suffix = "") {
    auto root = GameObject::create(name);
    // The child lets a test tell whether a rejected front takes its whole object with it or only
    // its component.
    root->createChild(name + "Part");
    // The ids are filled in before the component joins the object, so they are already there when
    // attaching starts the services.
    auto front = std::make_shared<AdsNetwork>();
    front->videoGameId = "game" + suffix;
    front->interstitialUnitId = "inter" + suffix;
    front->bannerUnitId = "banner" + suffix;
    front->adsAppId = "app" + suffix;
    front->rewardedUnitId = "reward" + suffix;
    root->addComponentShared(front);
    return root;
}

// Each test starts with a front that has initialised its services, requested its first adverts and
// lived through one frame. The call list is emptied after that, but the fakes keep their startup
// interstitial, banner and load counts, so totals in the tests include those.
class AdsNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.world.trace().setListener([this](const Json& j) { trace.push_back(j); });
        // The fakes must be installed before the attach in the next line, since the front looks
        // for its services then and not at the first show.
        ads = FakeAds::install(t.world);
        GameObject& o = t.world.attach(frontObject("AdsNetwork"));
        front = o.getComponent<AdsNetwork>();
        t.frames(1);
        ads.calls->clear();
    }
    // One end of a level run with a full-screen advert of the display-ad service: shows it and
    // closes it again. Returns which kind was shown ("interstitial", "rewarded", "video", "").
    std::string levelEnding() {
        // The show counters only grow, so the kind shown is found by comparing them with their
        // values before the call.
        const int interShows = ads.display->lastInterstitial()->shows;
        const int rewardShows = ads.display->rewarded->shows;
        const int videoShows = ads.video->shows;
        // Held from before the call because closing creates a replacement, after which
        // lastInterstitial() names a different object.
        FakeInterstitial* shownInter = ads.display->lastInterstitial();
        front->showAdvert(1);
        // The comma closes the advert first and then yields the name. The close matters to later
        // endings: it is what requests the next interstitial.
        if (shownInter->shows > interShows) return shownInter->close(), "interstitial";
        if (ads.display->rewarded->shows > rewardShows) return ads.display->rewarded->close(), "rewarded";
        // A video is reported but not finished here, so it writes no result line to the log.
        return ads.video->shows > videoShows ? "video" : "";
    }
    std::vector<std::string> logLines(const char* type) const {
        std::vector<std::string> out;
        for (const auto& j : trace)
            if (j["type"] == type) out.push_back(j["text"]);
        return out;
    }

    st::test::TestWorld t;
    FakeAds ads;
    AdsNetwork* front = nullptr;
    std::vector<Json> trace;
};

// No frame runs between the attach and the checks, so the whole list happens during the attach.
// The order is compared exactly: the close handler is registered before the interstitial's load,
// and the video service comes last. The "-1" suffix shows that each id reaches its own service.
TEST(AdsNetworkCreation, InitialisesBothServicesLoadsAdvertsAndShowsTheMediumRectangle) {
    st::test::TestWorld t;
    FakeAds ads = FakeAds::install(t.world);
    GameObject& o = t.world.attach(frontObject("AdsNetwork", "-1"));
    auto* front = o.getComponent<AdsNetwork>();

    EXPECT_EQ(AdsNetwork::Instance(), front);
    EXPECT_TRUE(o.persistent());
    const AdCalls expected = {
        "display.initialize app-1",
        "interstitial1.create inter-1",
        "interstitial1.onAdClosed",
        "interstitial1.load",
        "banner1.create banner-1 300x250 bottom-left",
        "banner1.load",
        "display.rewardedVideo",
        "rewarded.load reward-1",
        "rewarded.onAdClosed",
        "video.initialize game-1",
    };
    EXPECT_EQ(*ads.calls, expected);
}

// Each shown interstitial moves kkk up by one, and the rewarded video shown at 3 sets it back to
// 0. Eight endings therefore make two full cycles, with six interstitials and one log line for
// each; the two rewarded videos write none.
TEST_F(AdsNetworkTest, FourLevelEndingsRotateThreeInterstitialsAndOneRewardedVideo) {
    std::vector<std::string> kinds;
    std::vector<int> kkks;
    for (int i = 0; i < 8; ++i) {
        kinds.push_back(levelEnding());
        kkks.push_back(kkkOf(*front));
    }
    const std::vector<std::string> cycle = {"interstitial", "interstitial", "interstitial", "rewarded"};
    std::vector<std::string> twoCycles = cycle;
    twoCycles.insert(twoCycles.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(kinds, twoCycles);
    EXPECT_EQ(kkks, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(ads.video->shows, 0);
    EXPECT_EQ(logLines("log"), std::vector<std::string>(6, "okokokokokok"));
}

// Covers kkk 0, 1 and 2. With no interstitial loaded the ending falls to the video service and kkk
// stays put, so a missed advert doesn't use up a place in the rotation.
TEST_F(AdsNetworkTest, LevelEndingWithoutALoadedInterstitialAsksOnlyTheVideoService) {
    for (int kkk = 0; kkk < 3; ++kkk) {
        SCOPED_TRACE("kkk " + std::to_string(kkk));
        ASSERT_EQ(kkkOf(*front), kkk);
        ads.display->lastInterstitial()->loaded = false;
        ads.calls->clear();
        front->showAdvert(1);
        EXPECT_EQ(ads.only({"interstitial1.show", "rewarded.show", "video."}),
                  (AdCalls{"video.isReady video", "video.show video"}));
        EXPECT_EQ(kkkOf(*front), kkk);
        ads.display->lastInterstitial()->loaded = true;
        // A normal ending moves kkk on to the value the next round expects.
        ASSERT_EQ(levelEnding(), "interstitial");
    }
}

// At 3 an interstitial is not tried even though one is loaded. kkk waits at 3 through both
// fallback videos, and only a rewarded video actually shown takes it back to 0.
TEST_F(AdsNetworkTest, WhileKkkIsThreeAndNoRewardedVideoIsLoadedEndingsFallThroughToTheVideoService) {
    for (int i = 0; i < 3; ++i) levelEnding();
    ads.display->rewarded->loaded = false;
    EXPECT_EQ(levelEnding(), "video");
    EXPECT_EQ(levelEnding(), "video");
    EXPECT_EQ(kkkOf(*front), 3);
    ads.display->rewarded->loaded = true;
    EXPECT_EQ(levelEnding(), "rewarded");
    EXPECT_EQ(kkkOf(*front), 0);
}

TEST_F(AdsNetworkTest, ButtonsAndOtherNumbersShowOnlyAVideoOfTheVideoServiceWhateverKkkIs) {
    // 0 and 3 are the two sides of the rotation, where an ending would show an interstitial or a
    // rewarded video. Three level endings lead from one to the other.
    for (int kkk : {0, 3}) {
        while (kkkOf(*front) != kkk) levelEnding();
        for (int n : {2, 0, 3, -1}) {
            SCOPED_TRACE("kkk " + std::to_string(kkk) + ", n " + std::to_string(n));
            const int interShows = ads.display->lastInterstitial()->shows;
            const int rewardShows = ads.display->rewarded->shows;
            const int videoShows = ads.video->shows;
            front->showAdvert(n);
            EXPECT_EQ(ads.display->lastInterstitial()->shows, interShows);
            EXPECT_EQ(ads.display->rewarded->shows, rewardShows);
            EXPECT_EQ(ads.video->shows, videoShows + 1);
            EXPECT_EQ(kkkOf(*front), kkk);
        }
    }
    // A video that is not ready is simply not shown.
    ads.video->ready = false;
    front->showAdvert(2);
    front->ShowRewardedAd();
    // Two values of kkk times four numbers make eight shows; the two requests made while the video
    // wasn't ready add none.
    EXPECT_EQ(ads.only({"video.show"}).size(), 8u);
}

TEST_F(AdsNetworkTest, ShowResultsWriteTheirLogLines) {
    struct Case {
        ShowResult result;
        const char* type;
        const char* text;
    };
    for (const Case& c : {Case{ShowResult::Finished, "log", "The ad was successfully shown."},
                          Case{ShowResult::Skipped, "log", "The ad was skipped before reaching the end."},
                          Case{ShowResult::Failed, "error", "The ad failed to be shown."}}) {
        // Emptied for each case, so the sum below proves that a result writes exactly one line, of
        // one type.
        trace.clear();
        front->showAdvert(2);
        ads.video->finish(c.result);
        EXPECT_EQ(logLines(c.type), std::vector<std::string>{c.text});
        EXPECT_EQ(logLines("log").size() + logLines("error").size(), 1u);
    }
    // Of the three results only Failed counts as an error in the world's log.
    EXPECT_EQ(t.world.log().errorCount(), 1u);
}

TEST_F(AdsNetworkTest, ASecondFrontInALaterSceneDestroysItsWholeObject) {
    // Brings kkk to 1, so a front that had been replaced or reset would show up as 0 below.
    levelEnding();
    ASSERT_EQ(kkkOf(*front), 1);
    t.world.requestSceneSwap([&] { t.world.attach(frontObject("AdsNetwork2", "-2")); });
    t.frames(2);

    for (GameObject* o : t.world.liveObjects()) {
        EXPECT_NE(o->name(), "AdsNetwork2");
        EXPECT_NE(o->name(), "AdsNetwork2Part") << "the second front's child survived";
    }
    EXPECT_EQ(t.world.findAllOfType<AdsNetwork>().size(), 1u);
    EXPECT_EQ(AdsNetwork::Instance(), front);
    EXPECT_FALSE(front->destroyed());
    EXPECT_EQ(kkkOf(*front), 1);
    // The second front carries the suffix "-2"; had it initialised anything, "app-2" or "game-2"
    // would appear in these lists.
    EXPECT_EQ(ads.display->inits, std::vector<std::string>{"app"});
    EXPECT_EQ(ads.video->inits, std::vector<std::string>{"game"});
    EXPECT_EQ(ads.display->banners.size(), 1u);
    EXPECT_EQ(ads.display->interstitials.size(), 2u);  // the first one and its replacement after the close
    EXPECT_EQ(ads.display->rewarded->loads, 1);
    EXPECT_NE(t.world.find("AdsNetwork/AdsNetworkPart"), nullptr);
}

TEST_F(AdsNetworkTest, ClosingAnInterstitialRequestsExactlyOneNewOne) {
    FakeInterstitial* first = ads.display->lastInterstitial();
    front->showAdvert(1);
    ads.calls->clear();
    first->close();
    // The old interstitial is destroyed before the new one is created, and the new one gets its
    // close handler before its load starts.
    EXPECT_EQ(*ads.calls,
              (AdCalls{"interstitial1.destroy", "interstitial2.create inter", "interstitial2.onAdClosed", "interstitial2.load"}));
    // The replacement carries one handler: its own close again asks for exactly one more.
    ads.display->lastInterstitial()->close();
    EXPECT_EQ(ads.display->interstitials.size(), 3u);
    EXPECT_EQ(ads.only({"interstitial3.load"}).size(), 1u);

    // The rewarded video's close loads the shared video again, no reward involved.
    ads.calls->clear();
    ads.display->rewarded->close();
    EXPECT_EQ(*ads.calls, AdCalls{"rewarded.load reward"});
}

TEST_F(AdsNetworkTest, ANewBannerReleasesThePreviousViewAndHidingActsOnTheNewest) {
    FakeBanner* rectangle = ads.display->lastBanner();
    callHandler(*front, "HidBanner");  // the play button, bound by name
    EXPECT_TRUE(rectangle->hidden);

    for (int visit = 0; visit < 3; ++visit) {
        // False asks for the small banner at the bottom; true, as in the last step of this test,
        // for the medium rectangle at the bottom left.
        callHandler(*front, "RequestBanner", Arg{false});  // the level-selection screen's first frame
        FakeBanner* banner = ads.display->lastBanner();
        EXPECT_EQ(banner->size, AdSize::Banner);
        EXPECT_EQ(banner->position, AdPosition::Bottom);
        EXPECT_EQ(banner->unit, "banner");
        EXPECT_EQ(banner->loads, 1);
        // Still one after every visit: each request releases the view before it, so hiding the
        // newest leaves no older banner on screen.
        EXPECT_EQ(ads.display->unreleasedBanners(), 1);
        callHandler(*front, "HidBanner");  // go or back button
        EXPECT_TRUE(banner->hidden);
    }
    // The startup rectangle and three visits make four. All but the last must have been released.
    EXPECT_EQ(ads.display->banners.size(), 4u);
    for (size_t i = 0; i + 1 < ads.display->banners.size(); ++i) EXPECT_TRUE(ads.display->banners[i]->released);

    front->RequestBanner(true);
    EXPECT_EQ(ads.display->lastBanner()->size, AdSize::MediumRectangle);
    EXPECT_EQ(ads.display->lastBanner()->position, AdPosition::BottomLeft);
}

// With no services installed the front still becomes the instance. Each call, even a close handler
// with no advert open, returns without an error, and the level ending leaves kkk at 0 because
// nothing was shown.
TEST(AdsNetworkWithoutPlatform, EveryStepThatNeedsAServiceDoesNothing) {
    st::test::TestWorld t;
    GameObject& o = t.world.attach(frontObject("AdsNetwork"));
    auto* front = o.getComponent<AdsNetwork>();
    front->showAdvert(1);
    front->RequestBanner(false);
    front->HidBanner();
    front->HandleInterstialAdClosed();
    t.frames(2);
    EXPECT_EQ(AdsNetwork::Instance(), front);
    EXPECT_EQ(kkkOf(*front), 0);
    EXPECT_EQ(t.world.log().errorCount(), 0u);
}

}  // namespace
}  // namespace st::game
