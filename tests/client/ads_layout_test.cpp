// Where the banners lie: their sizes are density-independent points, so a desktop monitor
// (density 1) shows a 300 × 250 medium rectangle whatever the window's size, and a display of
// twice the pixels to the inch shows it twice as large.
#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/gl/AdOverlay.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

TEST(AdLayout, BannersAreSizedByTheDisplayDensityNotTheWindow) {
    World world;
    PlatformOptions options;
    options.ads.loadDelaySeconds = 0.0;
    installPlatform(world, options);
    auto* ads = world.system<AdPlatform>();
    ASSERT_NE(ads, nullptr);
    const int box = ads->local().createBanner("menu", AdSize::MediumRectangle, AdPosition::BottomLeft);
    const int strip = ads->local().createBanner("level", AdSize::Banner, AdPosition::Bottom);
    ads->local().loadBanner(box);
    ads->local().loadBanner(strip);
    for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
    ASSERT_TRUE(ads->local().banner(box)->visible);
    ASSERT_TRUE(ads->local().banner(strip)->visible);

    struct Case {
        float w, h, density;
        ScreenRect box, strip;
    };
    const Case cases[] = {
        {1280, 720, 1, {0, 470, 300, 250}, {480, 670, 320, 50}},
        {1920, 1080, 1, {0, 830, 300, 250}, {800, 1030, 320, 50}},
        {2560, 1440, 2, {0, 940, 600, 500}, {960, 1340, 640, 100}},
    };
    for (const Case& c : cases) {
        const auto rects = gl::bannerRects(*ads, c.w, c.h, c.density);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0], c.box) << c.w << "x" << c.h << " at " << c.density;
        EXPECT_EQ(rects[1], c.strip) << c.w << "x" << c.h << " at " << c.density;
    }
}

}  // namespace
}  // namespace st::test
