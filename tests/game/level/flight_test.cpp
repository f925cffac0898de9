// Rising and descending in flight: the controls' press and release events, the ceiling, the floor
// probe, the lowest height, the scaled frame time, and the landing at the end of a descent.
#include "LevelFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/level/FlightFeedback.h"
#include "game/level/FlightLanding.h"
#include "game/level/FlyDown.h"
#include "game/level/FlyUpScript.h"
#include "game/level/GameManager.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

// A rise or descend control whose press and release events are bound to the behaviour.
Button& flyControl(World& world, const char* name, Component& target) {
    Button& b = world.createObject(name).addComponent<Button>();
    b.onPress.push_back(UiBinding{ObjectLink(target.gameObject()), std::string(target.typeInfo().name), "buttonpress", {}});
    b.onRelease.push_back(UiBinding{ObjectLink(target.gameObject()), std::string(target.typeInfo().name), "buttonpressN", {}});
    return b;
}

struct Flyer {
    LevelWorld lw;
    GameObject* parent = nullptr;
    GameObject* body = nullptr;
    explicit Flyer(float localHeight, float parentHeight = 0.0f) {
        parent = &lw.world.createObject("Rig");
        parent->transform().setPosition(Vec3(3.0f, parentHeight, -2.0f));
        body = &parent->createChild("Giant");
        body->transform().setLocalPosition(Vec3(0.0f, localHeight, 0.0f));
    }
    float height() const { return body->transform().localPosition().y; }
};

struct ClimbCase {
    const char* name;
    float from, parentHeight;
    bool held;
    float expected;
};

TEST(FlyUp, ClimbsWhileHeldUpToTheCeiling) {
    const ClimbCase cases[] = {
        {"one step past 75", 74.9f, 0.0f, true, 76.9f},
        {"from below", 70.0f, 0.0f, true, 76.0f},
        {"already above", 80.0f, 0.0f, true, 80.0f},
        {"the local height counts", 74.9f, 100.0f, true, 76.9f},
        {"not held", 10.0f, 0.0f, false, 10.0f},
    };
    for (const ClimbCase& c : cases) {
        SCOPED_TRACE(c.name);
        Flyer f(c.from, c.parentHeight);
        auto& up = f.lw.world.createObject("FlyUp").addComponent<FlyUpScript>();
        up.tron = f.body;
        Button& control = flyControl(f.lw.world, "FlyUpButton", up);
        if (c.held) control.press();
        f.lw.frames(50, 0.02f);
        EXPECT_NEAR(f.height(), c.expected, 1e-3f);
        EXPECT_EQ(up.buttonpressed, c.held);
    }
}

TEST(FlyUp, ReleaseStopsTheClimb) {
    Flyer f(0.0f);
    auto& up = f.lw.world.createObject("FlyUp").addComponent<FlyUpScript>();
    up.tron = f.body;
    Button& control = flyControl(f.lw.world, "FlyUpButton", up);
    control.press();
    f.lw.frames(5, 0.02f);
    control.release();
    f.lw.frames(5, 0.02f);
    EXPECT_NEAR(f.height(), 10.0f, 1e-4f);
    EXPECT_FALSE(up.buttonpressed);
}

// Leaving fly mode hides the rise and descend controls, often while one is held: hiding lets go
// of it, so the next flight does not climb or sink with nothing held.
TEST(Flight, AControlHiddenWhileHeldLetsGo) {
    Flyer f(0.0f);
    auto& up = f.lw.world.createObject("FlyUp").addComponent<FlyUpScript>();
    up.tron = f.body;
    auto& down = f.lw.world.createObject("FlyDown").addComponent<FlyDown>();
    down.tron = f.body;
    Button& upControl = flyControl(f.lw.world, "FlyUpButton", up);
    Button& downControl = flyControl(f.lw.world, "FlyDownButton", down);
    upControl.press();
    f.lw.frames(5, 0.02f);
    upControl.gameObject().setActive(false);
    downControl.press();
    downControl.gameObject().setActive(false);
    EXPECT_FALSE(up.buttonpressed);
    EXPECT_FALSE(down.buttonpressed);
    upControl.gameObject().setActive(true);
    downControl.gameObject().setActive(true);
    f.lw.frames(50, 0.02f);
    EXPECT_NEAR(f.height(), 10.0f, 1e-4f);
}

struct FloorCase {
    const char* name;
    const char* tag;
    float floorTop;   // height of the surface below the body (which starts at 0)
    float expected;   // where the body ends after holding descend
};

TEST(FlyDown, SinksUntilAFloorIsWithinTheProbeOrTheLowestHeight) {
    const FloorCase cases[] = {
        {"floor close below: no move", "Floor", -1.5f, 0.0f},
        {"standing on the floor: no move", "Floor", 0.0f, 0.0f},
        {"floor out of reach at first", "Floor", -3.0f, -2.0f},
        {"an untagged surface is passed through", "Untagged", -1.5f, -40.0f},
        {"nothing below", nullptr, 0.0f, -40.0f},
    };
    for (const FloorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Flyer f(0.0f);
        if (c.tag) {
            GameObject& floor = f.lw.world.createObject("Roof");
            floor.setTag(c.tag);
            floor.transform().setPosition(Vec3(3.0f, c.floorTop - 0.5f, -2.0f));
            floor.addComponent<BoxCollider>().setSize(Vec3(20.0f, 1.0f, 20.0f));
        }
        auto& down = f.lw.world.createObject("FlyDown").addComponent<FlyDown>();
        down.tron = f.body;
        f.lw.frames(2, 0.02f);
        // The probe runs whether or not the control is held.
        EXPECT_EQ(down.grounded, c.tag && std::string(c.tag) == "Floor" && c.floorTop > -2.0f);
        flyControl(f.lw.world, "FlyDownButton", down).press();
        f.lw.frames(60, 0.02f);
        EXPECT_NEAR(f.height(), c.expected, 1e-3f);
    }
}

// Over a soldier on a roof: the soldier's detection volume (a trigger on layer 2, "Ignore
// Raycast", as the content places it) reaches above the roof; the probe passes through it and
// the descent stops within the probe's reach of the roof, not at the volume nor on the street.
TEST(FlyDown, PassesThroughADetectionVolumeAndStopsOverTheRoof) {
    Flyer f(0.0f);
    GameObject& roof = f.lw.world.createObject("Roof");
    roof.setTag("Floor");
    roof.transform().setPosition(Vec3(3.0f, -10.4f, -2.0f));  // its top at -9.9
    roof.addComponent<BoxCollider>().setSize(Vec3(20.0f, 1.0f, 20.0f));
    GameObject& detection = f.lw.world.createObject("Detection");
    detection.setLayer(LayerTable::kIgnoreRaycast);
    detection.transform().setPosition(Vec3(3.0f, -3.9f, -2.0f));  // from the roof up to 2.1
    auto& volume = detection.addComponent<BoxCollider>();
    volume.setSize(Vec3(24.0f, 12.0f, 24.0f));
    volume.setTrigger(true);
    auto& down = f.lw.world.createObject("FlyDown").addComponent<FlyDown>();
    down.tron = f.body;
    down.buttonpress();
    f.lw.frames(60, 0.02f);
    EXPECT_TRUE(down.grounded);
    EXPECT_NEAR(f.height(), -8.0f, 1e-3f);  // 1.9 above the roof: the first height within reach
}

TEST(Flight, ClimbAndSinkFollowTheTimeScale) {
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        Flyer f(0.0f);
        GameObject& other = f.lw.world.createObject("Other");
        other.transform().setPosition(Vec3(50.0f, 0.0f, 50.0f));
        auto& up = f.lw.world.createObject("FlyUp").addComponent<FlyUpScript>();
        up.tron = f.body;
        auto& down = f.lw.world.createObject("FlyDown").addComponent<FlyDown>();
        down.tron = &other;
        f.lw.frames(1, 0.02f);
        f.lw.world.setTimeScale(scale);
        up.buttonpress();
        down.buttonpress();
        f.lw.frames(10, 0.02f);
        EXPECT_NEAR(f.height(), 20.0f * scale, 1e-3f);
        EXPECT_NEAR(other.transform().localPosition().y, -20.0f * scale, 1e-3f);
    }
}

struct LandingCase {
    const char* name;
    bool flying;        // fly mode is on when the descend control is pressed
    const char* floor;  // the street's tag
    double held;        // seconds the control is held (from 10 m up)
    bool landed;        // flight over and the giant on its feet
};

// A descent ends the flight only when it has been held down to a floor: let go above it, over a
// street the probe does not take for a floor, or with fly mode off (where the toggle would start
// a flight), nothing changes.
TEST(FlightLanding, AHeldDescentThatReachesTheFloorEndsTheFlight) {
    const LandingCase cases[] = {
        {"held down to the street", true, "Floor", 3.0, true},
        {"let go 4 m up", true, "Floor", 0.5, false},
        {"over an untagged street", true, "Untagged", 3.0, false},
        {"fly mode off, standing", false, "Floor", 1.0, false},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld lw;
        lw.ground().setTag(c.floor);
        Giant g = makeGiant(lw, Vec3(0, 0.1f, 0));
        auto& gm = lw.world.createObject("GameManager").addComponent<GameManager>();
        gm.time = gm.time2 = 100;
        lw.world.createObject("Enemy").setTag("Surrender");
        gm.playerScript = g.player;
        gm.anim = g.anim;
        GameObject& up = lw.world.createObject("FlyUp");
        up.setActive(false);
        auto& down = lw.world.createObject("FlyDown").addComponent<FlyDown>();
        down.tron = g.object;
        down.rayheight = 2.5f;
        down.downSpeed = 12.0f;
        auto& landing = down.gameObject().addComponent<FlightLanding>();
        landing.descent = &down;
        landing.level = &gm;
        gm.flyUp = &up;
        gm.flyDown = &down.gameObject();
        Button& control = flyControl(lw.world, "FlyDownButton", down);
        lw.seconds(0.5);
        if (c.flying) {
            g.player->Jump();  // fly mode is entered from a jump
            lw.seconds(0.3);
            gm.flyFunction();
            g.object->transform().setPosition(Vec3(0, 10, 0));
            lw.frames(2);
            ASSERT_EQ(g.state(), "Fly");
        }
        // Every change of fly mode is counted: a landing is one, and nothing toggles it back.
        int toggles = 0;
        bool was = g.player->flying;
        auto watch = [&](double s) {
            for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
                lw.frames(1);
                toggles += g.player->flying != was;
                was = g.player->flying;
            }
        };
        control.press();
        watch(c.held);
        control.release();
        watch(3);
        EXPECT_EQ(toggles, c.landed ? 1 : 0);
        EXPECT_EQ(g.player->flying, c.flying && !c.landed);
        EXPECT_EQ(up.activeSelf(), c.flying && !c.landed);
        if (c.landed) {
            EXPECT_TRUE(g.onGround());
            EXPECT_EQ(g.state(), "Idle");
            EXPECT_FALSE(g.flag("Jump"));
        }
    }
}

// The controls say what flight allows: off the ground the form switch is greyed; in flight the
// stick is dimmed and the height above the ground shows; back on the ground all is as it was.
TEST(FlightFeedback, GreysWhatCannotActAndShowsTheHeightInFlight) {
    LevelWorld lw;
    lw.ground();
    Giant g = makeGiant(lw, Vec3(0, 0.1f, 0));
    GameObject& hud = lw.world.createObject("Hud");
    auto& stick = hud.createChild("Joystick").addComponent<Image>();
    auto& joystick = stick.gameObject().addComponent<Joystick>();
    stick.color = Color{1, 1, 1, 0.4f};
    auto& swap = hud.createChild("SwitchForm").addComponent<Button>();
    auto& label = hud.createChild("Height").addComponent<Text>();
    label.gameObject().setActive(false);
    auto& fb = hud.addComponent<FlightFeedback>();
    fb.giant = g.object;
    fb.stick = &stick;
    fb.formSwitch = &swap;
    fb.heightLabel = &label;
    lw.seconds(0.5);
    ASSERT_TRUE(g.onGround());
    EXPECT_TRUE(swap.interactable);

    // In flight, 30 m up.
    g.player->flying = true;
    g.body->setUseGravity(false);
    g.object->transform().setPosition(Vec3(0, 30, 0));
    lw.frames(3);
    EXPECT_FALSE(swap.interactable);
    EXPECT_NEAR(stick.color.a, 0.4f * fb.stickDim, 1e-5f);
    EXPECT_FALSE(joystick.enabled());
    EXPECT_TRUE(label.gameObject().activeSelf());
    EXPECT_NEAR(fb.heightAboveGround(), 30.0f, 1.0f);
    EXPECT_EQ(label.text, "HEIGHT " + std::to_string(static_cast<int>(std::lround(fb.heightAboveGround()))) + " m");

    // Out of flight, falling: the switch stays greyed, the stick comes back; landed, all is back.
    g.player->flying = false;
    g.body->setUseGravity(true);
    lw.frames(2);
    EXPECT_FALSE(swap.interactable);
    EXPECT_FLOAT_EQ(stick.color.a, 0.4f);
    EXPECT_TRUE(joystick.enabled());
    EXPECT_FALSE(label.gameObject().activeSelf());
    lw.seconds(6);
    ASSERT_TRUE(g.onGround());
    EXPECT_TRUE(swap.interactable);
}

}  // namespace
}  // namespace st::game::test
