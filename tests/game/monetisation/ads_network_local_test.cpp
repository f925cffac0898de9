// The advertising front over the local services of a headless run: real-time loads, and a
// full-screen advert that closes by itself while the game clock stands still after a win.
#include "game/monetisation/AdsNetwork.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"
#include "engine/platform/Platform.h"
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st::game {
namespace {

TEST(AdsNetworkLocal, AnInterstitialAfterAWinClosesByItselfAndTheNextOneLoads) {
    st::test::TestWorld t;
    std::vector<Json> adverts;
    // Keeps only advert and banner events, in the order the trace reports them, so the exact
    // comparison further down isn't disturbed by other trace lines.
    t.world.trace().setListener([&](const Json& j) {
        if (j["type"] == "advert" || j["type"] == "banner") adverts.push_back(j);
    });
    PlatformOptions options;
    options.headless = true;
    options.ads.loadDelaySeconds = 0.5;
    options.headlessPanelSeconds = 1.0;
    // The platform goes in before the front is attached, because the front initialises its
    // services and starts loading while it is being attached.
    installPlatform(t.world, options);
    auto root = GameObject::create("AdsNetwork");
    auto& front = root->addComponent<AdsNetwork>();
    front.interstitialUnitId = "inter";
    t.world.attach(root);
    auto& platform = *t.world.system<AdPlatform>();

    // Half a second matches the load delay set above, so the startup banner and the first
    // interstitial have loaded before the win.
    t.seconds(0.5);
    ASSERT_EQ(platform.banners().size(), 1u);
    EXPECT_TRUE(platform.banners()[0].visible);
    EXPECT_EQ(platform.banners()[0].size, AdSize::MediumRectangle);

    t.world.setTimeScale(0.0f);  // the win panel stopped the clock
    const double stopped = t.world.time();
    // Drops the startup requests and loads, leaving the list to begin with the show.
    adverts.clear();
    front.showAdvert(1);
    EXPECT_TRUE(platform.fullScreenOpen());
    EXPECT_EQ(platform.fullScreenKind(), "interstitial");
    t.seconds(0.9);
    EXPECT_TRUE(platform.fullScreenOpen());
    t.seconds(0.2);
    EXPECT_FALSE(platform.fullScreenOpen());
    // The advert closes 1.0 s after the show, with 0.1 s of the previous wait left. That and this
    // half second make 0.6 s, enough for the replacement's 0.5 s load.
    t.seconds(0.5);

    std::vector<std::string> events;
    for (const auto& j : adverts) events.push_back(j["event"].get<std::string>() + " " + j["kind"].get<std::string>());
    EXPECT_EQ(events, (std::vector<std::string>{"show interstitial", "closed interstitial", "release interstitial",
                                                "request interstitial", "loaded interstitial"}));
    EXPECT_EQ(t.world.time(), stopped);
    // Every event carries the stopped game time, although more than a second of real time passed
    // between the show and the last load.
    for (const auto& j : adverts) EXPECT_EQ(j["time"].get<double>(), Trace::roundTime(stopped));
}

}  // namespace
}  // namespace st::game
