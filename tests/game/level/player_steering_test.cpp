// The giant form's creation, steering flags from the joystick, idle dance, jump and landing,
// through the real animator, character controller and physics.
#include "LevelFixture.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

void stick(LevelWorld& lw, float h, float v) {
    lw.world.input().setAxis("Horizontal", h);
    lw.world.input().setAxis("Vertical", v);
}

struct GiantLevel : ::testing::Test {
    LevelWorld lw;
    Giant g;
    void SetUp() override {
        lw.ground();
        g = makeGiant(lw);
        lw.frames(30);  // settle on the ground
        ASSERT_TRUE(g.onGround());
    }
};

TEST(PlayerCreation, HealthFromStartingHealthAndDiscCountLabel) {
    LevelWorld lw;
    lw.ground();
    auto rig = GameObject::create("Giant");
    auto& label = rig->createChild("Label").addComponent<Text>();
    auto& p = rig->addComponent<PlayerScript>();
    p.startingHealth = 80;
    p.spinnerText = &label;
    lw.world.attach(rig);
    EXPECT_EQ(p.currentHealth, 80);  // at creation, before any frame
    EXPECT_EQ(label.text, "15");     // a whole number prints without decimals
    EXPECT_FALSE(p.isDead());
    p.spinnerNumber = 14.5f;
    lw.frames(1);
    EXPECT_EQ(label.text, "14.5");
}

struct StickCase {
    const char* name;
    std::vector<Vec2> positions;  // (h, v), each held for a few frames in turn
    bool run, turnRight, turnLeft;
};

TEST_F(GiantLevel, SteeringFlagsFollowTheStick) {
    const StickCase cases[] = {
        {"forward", {{0, 1}}, true, false, false},
        {"straight back also runs", {{0, -1}}, true, false, false},
        {"right", {{1, 0}}, false, true, false},
        {"left", {{-1, 0}}, false, false, true},
        {"diagonal counts as forward", {{0.5f, 0.5f}}, true, false, false},
        {"forward then sideways keeps Run", {{0, 1}, {1, 0}}, true, true, false},
        {"centred clears all", {{0, 1}, {1, 0}, {0, 0}}, false, false, false},
        {"left then right sets both turns", {{-1, 0}, {1, 0}}, false, true, true},
        {"turning then forward clears the turn", {{1, 0}, {0, 1}}, true, false, false},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        stick(lw, 0, 0);
        lw.frames(3);
        for (Vec2 p : c.positions) {
            stick(lw, p.x, p.y);
            lw.frames(3);
        }
        ASSERT_TRUE(g.onGround());
        EXPECT_EQ(g.flag("Run"), c.run);
        EXPECT_EQ(g.flag("TurnRight"), c.turnRight);
        EXPECT_EQ(g.flag("TurnLeft"), c.turnLeft);
        EXPECT_FALSE(g.flag("Jump"));
        EXPECT_FALSE(g.flyingButton->activeSelf());
        EXPECT_FLOAT_EQ(g.player->v, c.positions.back().y);
    }
    // The flags move the body: running carried the giant away from where it started.
    EXPECT_GT(glm::length(g.object->transform().position() * Vec3(1, 0, 1)), 1.0f);
}

TEST(PlayerSteering, WithoutCharacterControllerOnlyTheStickIsRead) {
    LevelWorld lw;
    auto rig = GameObject::create("Giant");
    auto& anim = rig->addComponent<Animator>();
    anim.useController(giantController());
    auto& p = rig->addComponent<PlayerScript>();
    lw.world.attach(rig);
    stick(lw, 0, 1);
    lw.frames(3);
    EXPECT_FLOAT_EQ(p.v, 1.0f);
    EXPECT_FALSE(anim.getBool("Run"));
    EXPECT_FALSE(anim.getBool("Jump"));
}

struct DanceCase {
    float idleTime;
    double danceAfter;  // seconds of game clock
};

TEST(PlayerDance, StartsWhenTheIdleTimerPassesSeven) {
    for (DanceCase c : {DanceCase{1.0f, 7.0}, DanceCase{2.0f, 3.5}}) {
        SCOPED_TRACE(c.idleTime);
        LevelWorld lw;
        lw.ground();
        Giant g = makeGiant(lw);
        g.player->idleTime = c.idleTime;
        lw.seconds(c.danceAfter - 0.1);
        EXPECT_FALSE(g.flag("Dance"));
        lw.seconds(0.2);
        EXPECT_TRUE(g.flag("Dance"));
        lw.frames(2);
        EXPECT_EQ(g.state(), "Dance");
        EXPECT_EQ(g.player->currentState, BruteAnimationStates::Idle);
    }
}

TEST_F(GiantLevel, OnlyRightOrForwardResetTheIdleTimer) {
    lw.seconds(5.0);
    stick(lw, -1, 0);  // left: turns, but the timer is not reset
    lw.frames(2);
    stick(lw, 0, 0);
    lw.seconds(2.3);
    EXPECT_TRUE(g.flag("Dance"));

    stick(lw, 1, 0);  // right ends the dance and resets the timer
    lw.frames(2);
    EXPECT_FALSE(g.flag("Dance"));
    EXPECT_FLOAT_EQ(g.player->timer, 0.0f);
    stick(lw, 0, 0);
    lw.seconds(5.0);
    EXPECT_FALSE(g.flag("Dance"));
}

TEST_F(GiantLevel, PushingLeftOrBackDoesNotEndTheDance) {
    lw.seconds(7.5);
    ASSERT_TRUE(g.flag("Dance"));
    for (Vec2 p : {Vec2(-1, 0), Vec2(0, -1)}) {
        stick(lw, p.x, p.y);
        lw.seconds(0.5);
        EXPECT_TRUE(g.flag("Dance"));
        EXPECT_EQ(g.state(), "Dance");
    }
    stick(lw, 0, 1);
    lw.frames(3);
    EXPECT_FALSE(g.flag("Dance"));
}

TEST_F(GiantLevel, APunchEndsTheDanceAndResetsTheTimer) {
    lw.seconds(7.5);
    ASSERT_EQ(g.state(), "Dance");
    g.player->Punch();
    lw.frames(2);
    EXPECT_EQ(g.state(), "Punch");
    EXPECT_EQ(g.player->currentState, BruteAnimationStates::Punch);
    EXPECT_FALSE(g.flag("Dance"));
    EXPECT_FLOAT_EQ(g.player->timer, 0.0f);
    lw.seconds(1.0);  // back to Idle: the timer starts again from 0
    EXPECT_EQ(g.state(), "Idle");
    lw.seconds(5.0);
    EXPECT_FALSE(g.flag("Dance"));
}

TEST_F(GiantLevel, HoldingXPunches) {
    lw.world.input().setKey("x", true);
    lw.frames(2);
    EXPECT_EQ(g.state(), "Punch");
    lw.world.input().setKey("x", false);
}

// Frames until the predicate holds (at most `limit`); returns the frames taken or -1.
template <class F>
int framesUntil(LevelWorld& lw, F&& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return i;
        lw.frames(1);
    }
    return done() ? limit : -1;
}

TEST_F(GiantLevel, JumpLeavesTheGroundShowsTheFlyControlAndLands) {
    const Vec3 start = g.object->transform().position();
    g.player->Jump();
    EXPECT_TRUE(g.flag("Jump"));
    EXPECT_FALSE(g.punchButton->activeSelf());
    EXPECT_FALSE(g.kickButton->activeSelf());

    lw.frames(1);
    EXPECT_EQ(g.state(), "Jump");
    // Still on the ground until the clip's take-off: steering clears the flag meanwhile.
    EXPECT_FALSE(g.flag("Jump"));

    ASSERT_GE(framesUntil(lw, [&] { return !g.onGround(); }, 60), 0);
    lw.frames(1);
    EXPECT_TRUE(g.flag("Jump"));
    EXPECT_TRUE(g.flyingButton->activeSelf());
    EXPECT_FALSE(g.punchButton->activeSelf());
    lw.seconds(0.3);
    EXPECT_GT(g.object->transform().position().y, start.y + 1.0f);

    ASSERT_GE(framesUntil(lw, [&] { return g.onGround(); }, 300), 0);
    lw.frames(1);
    EXPECT_FALSE(g.flag("Jump"));
    EXPECT_FALSE(g.flyingButton->activeSelf());
    lw.frames(2);
    EXPECT_EQ(g.state(), "Land");

    // The landing crack: a copy at the giant's feet, destroyed 5 s later; waitG hides the template.
    GameObject* crack = lw.world.find("GroundBreak");
    ASSERT_NE(crack, nullptr);
    EXPECT_NEAR(crack->transform().position().y, g.object->transform().position().y, 0.2f);
    EXPECT_EQ(crack->transform().rotation(), kIdentity);
    lw.seconds(1.0);
    EXPECT_FALSE(g.crackTemplate->activeSelf());
    // Back on its feet the giant has its punch and kick controls again.
    EXPECT_EQ(g.state(), "Idle");
    EXPECT_TRUE(g.punchButton->activeSelf());
    EXPECT_TRUE(g.kickButton->activeSelf());
    lw.seconds(4.5);
    EXPECT_EQ(lw.world.find("GroundBreak"), nullptr);
}

TEST_F(GiantLevel, InFlyModeTheJumpFlagAndFlyControlKeepTheirValues) {
    g.player->Jump();
    ASSERT_GE(framesUntil(lw, [&] { return !g.onGround(); }, 60), 0);
    lw.frames(2);
    ASSERT_TRUE(g.flyingButton->activeSelf());
    g.player->flying = true;  // the level controller's fly toggle
    ASSERT_GE(framesUntil(lw, [&] { return g.onGround(); }, 300), 0);
    lw.seconds(1.0);
    EXPECT_TRUE(g.flag("Jump"));
    EXPECT_TRUE(g.flyingButton->activeSelf());
    EXPECT_FALSE(g.punchButton->activeSelf());  // not given back while flying

    g.player->flying = false;
    lw.frames(1);
    EXPECT_FALSE(g.flag("Jump"));
    EXPECT_FALSE(g.flyingButton->activeSelf());
    lw.seconds(1.0);
    EXPECT_TRUE(g.punchButton->activeSelf());
    EXPECT_TRUE(g.kickButton->activeSelf());
}

TEST_F(GiantLevel, AJumpTheAnimatorRefusesGivesTheControlsBackAtOnce) {
    g.player->Kick();
    lw.frames(2);
    ASSERT_EQ(g.state(), "Kick");  // no jump from an attack
    g.player->Jump();
    lw.frames(1);
    EXPECT_EQ(g.state(), "Kick");
    EXPECT_TRUE(g.punchButton->activeSelf());
    EXPECT_TRUE(g.kickButton->activeSelf());
}

TEST(PlayerLanding, DownForcePushesTheBodyDownOnce) {
    LevelWorld lw;
    auto rig = GameObject::create("Giant");
    auto& body = rig->addComponent<RigidBody>();
    body.setUseGravity(false);
    body.setMass(2.0f);
    rig->addComponent<SphereCollider>();
    auto& p = rig->addComponent<PlayerScript>();
    lw.world.attach(rig);
    lw.frames(2);
    p.downForce();
    lw.frames(3);
    // Ordinary force mode: impulse = force × 0.02 s, over a mass of 2.
    EXPECT_NEAR(body.velocity().y, -100.0f * 0.02f / 2.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace st::game::test
