// The stomptown program in a window: --screenshot renders the demo scene and writes a PNG that
// shows the sky, the ground and the on-screen button where its anchors put it, at any window
// size; window-only options are refused in headless runs.
#include "ProgramRun.h"

#include <gtest/gtest.h>


#include <filesystem>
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

}  // namespace
}  // namespace st::test
