// Keys as stand-ins for the touch controls, the same for a keyboard and an input script: the
// topmost interactable button bound to a key is pressed on the way down and released and clicked
// on the way up, steering keys drive the axes and then leave them alone, Escape closes a
// full-screen advert first, and a scripted control path that names nothing is warned about.
#include "UiFixture.h"
#include "engine/platform/AdPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/KeyBindings.h"

namespace st::test {
namespace {

struct Keys : UiWorld {
    void key(const std::string& name, bool down) { t.world.input().setKey(name, down); }
    std::vector<Json> keyEvents() const { return trace.of("key"); }
};

TEST_F(Keys, AKeyWorksTheTopmostInteractableButtonBoundToIt) {
    button("Punch", *canvas);
    Button& upper = button("PunchButton", *canvas);  // later: on top of "Punch"
    Button& own = button("Fire", *canvas, Vec2(0.2f));
    own.key = "X";
    button("Kick", *canvas, Vec2(0.8f));

    key("j", true);
    t.frames(1);
    key("j", false);
    key("x", true);
    key("x", false);
    key("q", true);  // bound to nothing
    t.frames(1);
    EXPECT_EQ(uiEvents(), (std::vector<Json>{ui("press", "Canvas/PunchButton"), ui("release", "Canvas/PunchButton"),
                                            ui("click", "Canvas/PunchButton"), ui("press", "Canvas/Fire"),
                                            ui("release", "Canvas/Fire"), ui("click", "Canvas/Fire")}));
    ASSERT_EQ(keyEvents().size(), 4u);
    EXPECT_EQ(keyEvents()[0], (Json{{"key", "j"}, {"down", true}, {"object", "Canvas/PunchButton"}}));

    // A button that takes no input is passed over for the one below it; the key up releases the
    // button its key down pressed, even when another one has come on top meanwhile.
    upper.interactable = false;
    trace.events.clear();
    key("j", true);
    t.frames(1);
    upper.interactable = true;
    key("j", false);
    t.frames(1);
    EXPECT_EQ(uiEvents(), (std::vector<Json>{ui("press", "Canvas/Punch"), ui("release", "Canvas/Punch"),
                                            ui("click", "Canvas/Punch")}));
}

TEST_F(Keys, SteeringKeysDriveTheAxesWhileHeldAndThenLeaveThemAlone) {
    InputState& in = t.world.input();
    key("w", true);
    key("left", true);
    t.frames(1);
    EXPECT_NEAR(in.getAxis("Vertical"), 0.7071f, 1e-3f);
    EXPECT_NEAR(in.getAxis("Horizontal"), -0.7071f, 1e-3f);
    key("w", false);
    t.frames(1);
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
    EXPECT_EQ(in.getAxis("Horizontal"), -1.0f);
    key("left", false);
    t.frames(1);
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    in.setAxis("Vertical", 0.5f);  // the on-screen stick, say
    t.frames(2);
    EXPECT_EQ(in.getAxis("Vertical"), 0.5f);
}

TEST_F(Keys, EscapeClosesAFullScreenAdvertBeforeItWorksAButton) {
    installPlatform(t.world);
    button("PauseButton", *canvas);
    auto* ads = t.world.system<AdPlatform>();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->local().openFullScreen("interstitial", 1, [] {}));
    key("escape", true);
    key("escape", false);
    t.frames(1);
    EXPECT_FALSE(ads->fullScreenOpen());
    EXPECT_TRUE(uiEvents().empty());
    key("escape", true);
    key("escape", false);
    t.frames(1);
    EXPECT_EQ(uiEvents().size(), 3u);
}

TEST_F(Keys, AScriptedControlPathThatNamesNothingIsWarnedAbout) {
    button("Resume", *canvas).gameObject().setActive(false);
    for (const char* path : {"Canvas/Resume", "Canvas/Nothing"}) {
        PointerEvent e{PointerEvent::Kind::Click, path};
        e.scriptLine = 7;
        t.world.input().pushPointer(e);
    }
    scripted(PointerEvent::Kind::Click, "Canvas/Other");  // not from a script: the trace says enough
    t.frames(1);
    EXPECT_EQ(trace.of("input"),
              (std::vector<Json>{{{"line", 7}, {"warning", "click Canvas/Nothing: no object at that path"}}}));
}

}  // namespace
}  // namespace st::test
