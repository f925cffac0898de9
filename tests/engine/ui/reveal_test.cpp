// Widgets that come up on real time: a RevealAfter subtree is out of the layout (not drawn, not
// touched, no key works it) until its time is up; a FadeIn shade goes from clear to its colour.
// Both count from the moment their object comes on, also with the game clock stopped.
#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Reveal.h"
#include "engine/ui/UiLayout.h"

namespace st::test {
namespace {

bool laidOut(World& world, const GameObject& o) {
    for (const UiElement& e : uiElements(world, 1280, 720))
        if (e.object == &o) return true;
    return false;
}

TEST_F(UiWorld, AHeldBackPanelComesUpOnRealTimeUnderAShadeThatFadesIn) {
    GameObject& panel = widget("LossPanel", *canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    auto& shade = panel.addComponent<Image>();
    shade.color = Color{0, 0, 0, 0.6f};
    panel.addComponent<FadeIn>().seconds = 1.0f;
    Button& retry = button("Retry", panel);
    retry.gameObject().addComponent<RevealAfter>().seconds = 1.5f;
    panel.setActive(false);
    t.frames(1);

    t.world.setTimeScale(0.0f);  // the wait is on real time
    panel.setActive(true);
    t.frames(30);  // half a second
    EXPECT_TRUE(laidOut(t.world, panel));
    EXPECT_FALSE(laidOut(t.world, retry.gameObject()));
    EXPECT_NEAR(shade.color.a, 0.3f, 0.02f);
    device(PointerEvent::Kind::Down, Vec2(640, 360));
    device(PointerEvent::Kind::Up, Vec2(640, 360));
    t.world.input().setKey("r", true);
    t.world.input().setKey("r", false);
    t.frames(1);
    EXPECT_TRUE(uiEvents().empty());

    t.frames(40);  // past one second: the shade is at its colour, the button still waits
    EXPECT_FLOAT_EQ(shade.color.a, 0.6f);
    EXPECT_FALSE(laidOut(t.world, retry.gameObject()));
    t.frames(20);
    EXPECT_TRUE(laidOut(t.world, retry.gameObject()));
    device(PointerEvent::Kind::Down, Vec2(640, 360));
    device(PointerEvent::Kind::Up, Vec2(640, 360));
    t.frames(1);
    EXPECT_EQ(uiEvents(), (std::vector<Json>{ui("press", "Canvas/LossPanel/Retry"), ui("release", "Canvas/LossPanel/Retry"),
                                            ui("click", "Canvas/LossPanel/Retry")}));

    // Shown again, it waits again.
    panel.setActive(false);
    t.frames(1);
    panel.setActive(true);
    t.frames(1);
    EXPECT_FALSE(laidOut(t.world, retry.gameObject()));
    EXPECT_LT(shade.color.a, 0.05f);
}

}  // namespace
}  // namespace st::test
