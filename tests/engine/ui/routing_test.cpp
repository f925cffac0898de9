// Pointer routing: taps on scene objects, the topmost widget under a screen point with anchored
// layouts at several window sizes, click on release, the scene hook, and the joystick's axes.
#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <cmath>

namespace st::test {
namespace {

using K = PointerEvent::Kind;

TEST_F(UiWorld, ScriptedTapsReachTheBehavioursOfSceneObjectsAndButtons) {
    GameObject& car = t.world.createObject("Car");
    with<Panel>(car);
    with<Sound>(car);
    Button& pause = button("Pause", *canvas);
    with<Panel>(pause.gameObject());  // a tapped button: its behaviour's onTap does the work
    GameObject& hidden = t.world.createObject("Hidden");
    with<Panel>(hidden);
    hidden.setActive(false);

    t.world.setTimeScale(0.0f);
    scripted(K::Tap, "Car");
    scripted(K::Tap, "Pause");
    scripted(K::Tap, "Hidden");
    t.frames(1);
    pause.interactable = false;
    scripted(K::Tap, "Pause");
    t.frames(1);

    EXPECT_EQ(t.journal, (Journal{"Panel.tap", "Sound.tap", "Panel.tap"}));
    EXPECT_EQ(trace.of("tap"), (std::vector<Json>{{{"object", "Car"}}}));
    EXPECT_EQ(uiEvents(), (std::vector<Json>{ui("click", "Canvas/Pause"), ignored("tap", "Hidden", "inactive"),
                                            ignored("click", "Canvas/Pause", "not interactable")}));
}

struct Layout : UiWorld {
    Button* pause = nullptr;
    Button* resume = nullptr;
    Button* home = nullptr;
    Image* homeImage = nullptr;
    GameObject* label = nullptr;
    std::vector<Vec2> sceneTaps;

    Layout() {
        // Pinned 20 units in from the top right corner.
        pause = &widget("Pause", *canvas, Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), Vec2(-20, -20), Vec2(100, 80))
                     .addComponent<Button>();
        // A panel stretched over the canvas, two buttons at its centre; the later one is on top.
        GameObject& panel = widget("PauseMenu", *canvas, Vec2(0, 0), Vec2(1, 1), Vec2(0.5f), Vec2(0), Vec2(0));
        resume = &button("Resume", panel, Vec2(0.5f), Vec2(0), Vec2(200, 80));
        home = &button("Home", panel, Vec2(0.5f), Vec2(0), Vec2(200, 80));
        homeImage = &home->gameObject().addComponent<Image>();
        // A caption along the bottom edge, in front of the scene.
        label = &widget("Caption", *canvas, Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, 50));
        label->addComponent<Text>().text = "Level 1";
        uiSystem->sceneTapHandler = [this](World&, const Vec2& p) { sceneTaps.push_back(p); };
    }
    void tapAt(Vec2 p, int pointer = 0) {
        device(K::Down, p, pointer);
        device(K::Up, p, pointer);
        t.frames(1);
    }
    std::vector<std::string> clicks() const {
        std::vector<std::string> out;
        for (const Json& e : uiEvents())
            if (e["event"] == "click" && !e.contains("ignored")) out.push_back(e["object"]);
        return out;
    }
};

TEST_F(Layout, AnchoredWidgetsLandWhereTheyShouldAtEveryWindowSize) {
    struct Case {
        float w, h, scale;
    } cases[] = {{1280, 720, 1.0f}, {2560, 1440, 2.0f}, {1600, 720, std::sqrt(1.25f)}, {960, 720, std::sqrt(0.75f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const float s = c.scale;
        auto r = screenRect(pause->gameObject(), c.w, c.h);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->x, c.w - 120 * s, 1e-2f);
        EXPECT_NEAR(r->y, 20 * s, 1e-2f);
        EXPECT_NEAR(r->width, 100 * s, 1e-2f);
        EXPECT_NEAR(r->height, 80 * s, 1e-2f);
        auto centre = screenRect(home->gameObject(), c.w, c.h);
        EXPECT_NEAR(centre->centre().x, c.w / 2, 1e-2f);
        EXPECT_NEAR(centre->centre().y, c.h / 2, 1e-2f);
        auto caption = screenRect(*label, c.w, c.h);
        EXPECT_NEAR(caption->width, c.w, 1e-2f);
        EXPECT_NEAR(caption->y, c.h - 50 * s, 1e-2f);
    }
    GameObject& loose = t.world.createObject("NotUi");
    EXPECT_FALSE(screenRect(loose, 1280, 720));
}

TEST_F(Layout, ThePointerGoesToTheTopmostWidgetUnderItThenToTheScene) {
    for (Vec2 size : {Vec2(1280, 720), Vec2(2560, 1440)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        uiSystem->setScreenSize(size.x, size.y);
        trace.clear();
        sceneTaps.clear();
        const float s = size.x / 1280.0f;
        tapAt(Vec2(size.x - 70 * s, 60 * s));  // the pause button's centre
        tapAt(size / 2.0f);                    // Home lies over Resume
        homeImage->raycastTarget = false;      // Home's rectangle still takes the pointer: a button is a target
        tapAt(size / 2.0f + Vec2(0, 30 * s));
        home->gameObject().setActive(false);
        tapAt(size / 2.0f);
        home->gameObject().setActive(true);
        home->interactable = false;  // a locked button on top blocks the one beneath
        tapAt(size / 2.0f);
        home->interactable = true;
        tapAt(Vec2(size.x / 2, size.y - 10 * s));  // the caption swallows the pointer
        tapAt(Vec2(size.x - 70 * s, 200 * s));     // nothing of the UI there
        tapAt(Vec2(size.x - 70 * s, 20 * s - 2));  // just above the pause button

        EXPECT_EQ(clicks(), (std::vector<std::string>{"Canvas/Pause", "Canvas/PauseMenu/Home",
                                                      "Canvas/PauseMenu/Home", "Canvas/PauseMenu/Resume"}));
        EXPECT_EQ(sceneTaps, (std::vector<Vec2>{Vec2(size.x - 70 * s, 200 * s), Vec2(size.x - 70 * s, 20 * s - 2)}));
    }
}

TEST_F(Layout, APressClicksOnlyWhenReleasedOverTheSameButtonAndOtherPointersGoTheirOwnWay) {
    pause->onPress = {};
    const Vec2 pauseAt(1280 - 70, 60);
    device(K::Down, pauseAt, 1);
    device(K::Down, Vec2(640, 360), 2);  // a second finger on Home
    device(K::Move, Vec2(10, 300), 1);
    device(K::Up, Vec2(10, 300), 1);      // slid off Pause: released, no click
    device(K::Up, Vec2(640, 360), 2);
    t.frames(1);
    EXPECT_EQ(uiEvents(), (std::vector<Json>{ui("press", "Canvas/Pause"), ui("press", "Canvas/PauseMenu/Home"),
                                            ui("release", "Canvas/Pause"), ui("release", "Canvas/PauseMenu/Home"),
                                            ui("click", "Canvas/PauseMenu/Home")}));
    EXPECT_TRUE(sceneTaps.empty());
}

TEST_F(Layout, CanvasesStackBySortingOrderThenByTheOrderTheyCameUp) {
    auto& overlayRoot = t.world.createObject("Overlay");
    Canvas& overlay = overlayRoot.addComponent<Canvas>();
    widget("Cover", overlayRoot, Vec2(0, 0), Vec2(1, 1), Vec2(0.5f), Vec2(0), Vec2(0)).addComponent<Button>();
    tapAt(Vec2(640, 360));  // the same order, enabled later: on top
    overlay.sortingOrder = -1;
    tapAt(Vec2(640, 360));
    canvas->getComponent<Canvas>()->sortingOrder = -2;
    tapAt(Vec2(640, 360));
    overlay.setEnabled(false);  // a switched-off canvas takes no pointer
    tapAt(Vec2(640, 360));
    EXPECT_EQ(clicks(), (std::vector<std::string>{"Overlay/Cover", "Canvas/PauseMenu/Home", "Overlay/Cover",
                                                  "Canvas/PauseMenu/Home"}));
}

TEST_F(UiWorld, TheJoystickSetsTheAxesWhileHeld) {
    // Bottom left, 200 units square, 40 in from the corner: centre (140, 580) on a 1280x720 screen.
    GameObject& area = widget("Stick", *canvas, Vec2(0, 0), Vec2(0, 0), Vec2(0, 0), Vec2(40, 40), Vec2(200, 200));
    Joystick& stick = area.addComponent<Joystick>();
    auto& input = t.world.input();
    struct Step {
        K kind;
        Vec2 at;
        float horizontal, vertical;
    } steps[] = {
        {K::Down, {190, 580}, 0.5f, 0.0f},   // half way right
        {K::Move, {140, 530}, 0.0f, 0.5f},   // half way up (screen y grows downwards)
        {K::Move, {140, 900}, 0.0f, -1.0f},  // far below: full deflection, no more
        {K::Move, {240, 480}, std::sqrt(0.5f), std::sqrt(0.5f)},  // the corner lies outside the circle
        {K::Up, {240, 480}, 0.0f, 0.0f},
        {K::Move, {190, 580}, 0.0f, 0.0f},  // not held: moving does nothing
    };
    t.world.setTimeScale(0.0f);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.at.x << "," << s.at.y);
        device(s.kind, s.at);
        t.frames(1);
        EXPECT_NEAR(input.getAxis("Horizontal"), s.horizontal, 1e-4f);
        EXPECT_NEAR(input.getAxis("Vertical"), s.vertical, 1e-4f);
    }

    stick.handleRange = 0.5f;  // full deflection half way out
    device(K::Down, Vec2(165, 580));
    t.frames(1);
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_TRUE(stick.held());
    area.setActive(false);  // the stick hidden under the finger lets go
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(stick.held());
}

}  // namespace
}  // namespace st::test
