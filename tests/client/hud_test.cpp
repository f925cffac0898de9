// The HUD's own pictures and signals, as 2D shapes: a health bar flashes for a moment when its
// value drops (not when it rises or holds), and the action controls' icons are drawn.
#include "engine/core/World.h"
#include "engine/render/gl/Font.h"
#include "engine/render/gl/InterfaceDrawing.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

namespace st::gl {
namespace {

struct Hud {
    World world;
    Font font;  // not loaded: no text, which these tests do not need
    InterfaceMemory memory;
    Slider* bar = nullptr;
    Hud() {
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& o = world.createObject("Health", &canvas);
        auto& r = o.addComponent<RectTransform>();
        r.sizeDelta = Vec2(300, 26);
        bar = &o.addComponent<Slider>();
        bar->maxValue = 100;
        bar->setValue(100);
    }
    int quads() {
        UiBatch batch;
        drawInterface(world, 1280, 720, font, batch, &memory);
        return batch.quads();
    }
    void wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) world.frame(0.05f);
    }
};

TEST(Hud, AHealthBarFlashesForAMomentWhenItDrops) {
    Hud h;
    h.world.frame(0.05f);
    const int steady = h.quads();
    EXPECT_EQ(h.quads(), steady);
    h.bar->setValue(80);
    h.world.frame(0.05f);
    EXPECT_GT(h.quads(), steady);  // the flash over the bar
    h.wait(0.2f);
    EXPECT_GT(h.quads(), steady);  // still fading
    h.wait(0.4f);
    EXPECT_EQ(h.quads(), steady);  // over
    h.bar->setValue(95);           // healing does not flash
    h.world.frame(0.05f);
    EXPECT_EQ(h.quads(), steady);
    // Without a memory nothing flashes.
    h.bar->setValue(10);
    UiBatch batch;
    drawInterface(h.world, 1280, 720, h.font, batch);
    EXPECT_EQ(batch.quads(), steady);
}

// Each icon is several shapes inside its rectangle, and no two icons are the same picture.
TEST(Hud, IconSpritesArePicturesOfTheirOwn) {
    std::vector<std::vector<float>> pictures;
    for (const char* icon : {"icon-fist", "icon-boot", "icon-disc", "icon-wing", "icon-up", "icon-down"}) {
        World world;
        Font font;
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& o = world.createObject("Icon", &canvas);
        o.addComponent<RectTransform>().sizeDelta = Vec2(80, 80);
        o.addComponent<Image>().sprite = icon;
        UiBatch batch;
        drawInterface(world, 1280, 720, font, batch);
        EXPECT_GE(batch.quads(), 2) << icon;
        std::vector<float> corners;
        for (const UiVertex& v : batch.vertices()) {
            EXPECT_GE(v.x, 600.0f - 1) << icon;  // inside the 80 x 80 box at the screen's centre
            EXPECT_LE(v.x, 680.0f + 1) << icon;
            corners.insert(corners.end(), {v.x, v.y, v.mode});
        }
        for (const auto& other : pictures) EXPECT_NE(corners, other) << icon;
        pictures.push_back(corners);
    }
}

}  // namespace
}  // namespace st::gl
