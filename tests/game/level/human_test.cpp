// The human form: joystick into animation values, attacks, blows and death, and the jump with its
// landing on layer 10, through the real animator and physics.
#include "LevelFixture.h"

#include "game/shared/Names.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

struct HumanLevel {
    LevelWorld lw;
    Human h;
    explicit HumanLevel(int groundLayer = layers::HumanGround) {
        lw.ground(Vec3(60.0f, 1.0f, 60.0f), groundLayer);
        h = makeHuman(lw);
        lw.seconds(0.5);
    }
};

TEST(HumanForm, TheStickDrivesSpeedAndTheStatesReportThemselves) {
    HumanLevel s;
    Human& h = s.h;
    EXPECT_EQ(h.human->currentState, HumanAnimationStates::Idle);
    struct Case {
        float v;
        const char* state;
        HumanAnimationStates reported;
    };
    for (Case c : {Case{0.4f, "Walk", HumanAnimationStates::Walk}, Case{1.0f, "Run", HumanAnimationStates::Run},
                   Case{0.0f, "Idle", HumanAnimationStates::Idle}, Case{-0.5f, "WalkBack", HumanAnimationStates::Walk}}) {
        SCOPED_TRACE(c.state);
        s.lw.world.input().setAxis("Vertical", c.v);
        s.lw.world.input().setAxis("Horizontal", 0.7f);  // read, used for nothing
        s.lw.seconds(0.3);
        EXPECT_FLOAT_EQ(h.anim->getFloat("Speed"), c.v);
        EXPECT_FLOAT_EQ(h.anim->getFloat("SpeedN"), c.v);
        EXPECT_FLOAT_EQ(h.human->v, c.v);
        EXPECT_EQ(h.state(), c.state);
        EXPECT_EQ(h.human->currentState, c.reported);
    }
}

TEST(HumanForm, AttacksPlayTheirStatesAndSwitchTheirVolumes) {
    struct Case {
        void (HumanScript::*control)();
        const char* state;
        HumanAnimationStates reported;
        bool punch;
        double during;  // a clip time between the volume's on and off events
    };
    for (Case c : {Case{&HumanScript::Punch, "Attack", HumanAnimationStates::Punch, true, 0.3},
                   Case{&HumanScript::Kick, "Kick", HumanAnimationStates::Kick, false, 0.4}}) {
        SCOPED_TRACE(c.state);
        HumanLevel s;
        Collider* volume = (c.punch ? s.h.punchVolume : s.h.kickVolume)->getComponent<Collider>();
        (s.h.human->*c.control)();
        s.lw.frames(1);
        EXPECT_EQ(s.h.state(), c.state);
        EXPECT_EQ(s.h.human->currentState, c.reported);
        EXPECT_FALSE(volume->enabled());
        s.lw.seconds(c.during);
        EXPECT_TRUE(volume->enabled());
        s.lw.seconds(0.5);
        EXPECT_FALSE(volume->enabled());
    }
}

TEST(HumanForm, TwentyBlowsKillWithoutSoundPauseOrAdvert) {
    HumanLevel s;
    Human& h = s.h;
    EnemyFist fist = makeFist(s.lw, "EKick", Vec3(0.0f, 1.0f, 0.2f));
    strike(s.lw, fist);
    EXPECT_EQ(h.human->currentHealth, 95);
    EXPECT_FLOAT_EQ(h.health->value(), 95.0f);
    EXPECT_EQ(h.state(), "Hitimpact");
    EXPECT_EQ(h.human->currentState, HumanAnimationStates::GotHit);
    for (int i = 2; i <= 19; ++i) strike(s.lw, fist);
    EXPECT_FALSE(h.human->isDead());
    EXPECT_FALSE(h.youLose->activeSelf());
    fist.object->setTag("EPunch");
    strike(s.lw, fist);
    EXPECT_EQ(h.human->currentHealth, 0);
    EXPECT_TRUE(h.human->isDead());
    EXPECT_TRUE(h.flag("Death"));
    EXPECT_TRUE(h.youLose->activeSelf());
    EXPECT_FALSE(h.controls->activeSelf());
    s.lw.frames(2);
    EXPECT_EQ(h.state(), "Death");
    EXPECT_EQ(h.human->currentState, HumanAnimationStates::Death);

    EXPECT_TRUE(s.lw.cues().empty());
    EXPECT_FALSE(audioPaused(s.lw.world));
    EXPECT_EQ(s.lw.advertsShown(), 0);

    // Still takes blows when dead, and runs the death steps again.
    h.youLose->setActive(false);
    strike(s.lw, fist);
    EXPECT_EQ(h.human->currentHealth, -5);
    EXPECT_TRUE(h.youLose->activeSelf());

    // Other tags change nothing.
    fist.object->setTag("HPunch");
    strike(s.lw, fist);
    EXPECT_EQ(h.human->currentHealth, -5);
}

// Follows a jump frame by frame: when the form last left layer 10 before rising and first touched
// it again after, how high it got, and the stretch of game clock in which it was ready to land
// while grounded (the landing effect's window).
struct JumpRecord {
    double leftAt = -1, landedAt = -1, readyFrom = -1, readyUntil = -1;
    double jumpClearedAt = -1;
    float rise = 0.0f;
    unsigned particlePlays = 0;
};

JumpRecord followJump(HumanLevel& s, double seconds) {
    JumpRecord r;
    Human& h = s.h;
    const float restY = h.object->transform().position().y;
    h.human->Jump();
    bool wasGrounded = h.human->grounded;
    bool rose = false;
    const double start = s.lw.world.time();
    while (s.lw.world.time() - start < seconds) {
        s.lw.frames(1);
        const double t = s.lw.world.time();
        const bool g = h.human->grounded;
        r.rise = std::max(r.rise, h.object->transform().position().y - restY);
        if (!rose && r.rise > 0.1f) rose = true;
        if (wasGrounded && !g && !rose) r.leftAt = t;
        if (!wasGrounded && g && rose && r.landedAt < 0) r.landedAt = t;
        if (g && h.human->readytoLand) {
            if (r.readyFrom < 0) r.readyFrom = t;
            r.readyUntil = t;
        }
        if (rose && !h.flag("Jump") && r.jumpClearedAt < 0) r.jumpClearedAt = t;
        wasGrounded = g;
    }
    r.particlePlays = h.particles[0]->playCount();
    return r;
}

TEST(HumanForm, JumpAndLandingEffectWindow) {
    struct Case {
        const char* name;
        float jumpSpeed;  // force of the push: airtime ≈ 2 × (force × 0.02) / 9.81 for a mass of 1
        bool longJump;    // in the air for 0.5 s or more
    };
    for (Case c : {Case{"hop", 100.0f, false}, Case{"long jump", 160.0f, true}}) {
        SCOPED_TRACE(c.name);
        HumanLevel s;
        s.h.human->jumpSpeed = c.jumpSpeed;
        // A burst over by the next frame, so every play call shows (a playing effect ignores one).
        for (ParticleEffect* p : s.h.particles) p->duration = 0.001f;
        ASSERT_TRUE(s.h.human->grounded);
        JumpRecord r = followJump(s, 2.5);
        ASSERT_GT(r.leftAt, 0);
        ASSERT_GT(r.landedAt, r.leftAt);
        const double airtime = r.landedAt - r.leftAt;
        EXPECT_EQ(airtime >= 0.5, c.longJump) << airtime;
        const double step = 0.04;  // a physics step and a frame
        // Ready from half a second after take-off, or from touch-down if that comes later ...
        EXPECT_NEAR(r.readyFrom, std::max(r.leftAt + 0.5, r.landedAt), step);
        // ... until half a second after touch-down.
        EXPECT_NEAR(r.readyUntil, r.landedAt + 0.5, step);
        EXPECT_NEAR(r.jumpClearedAt, r.readyFrom, step);
        // The burst is played on every physics step of the window, not once: count the calls.
        EXPECT_NEAR(static_cast<double>(r.particlePlays), (r.readyUntil - r.readyFrom) / 0.02, 2.0);
        EXPECT_FALSE(s.h.human->readytoLand);
        EXPECT_EQ(s.h.state(), "Idle");
    }
}

// Standing still on layer 10 for ten seconds (the body goes to sleep there): grounded all along,
// never ready to land, no landing burst.
TEST(HumanForm, StandingStillStaysGroundedWithoutALandingBurst) {
    HumanLevel s;
    ASSERT_TRUE(s.h.human->grounded);
    int ungrounded = 0, ready = 0;
    for (int i = 0; i < 600; ++i) {
        s.lw.frames(1);
        ungrounded += !s.h.human->grounded;
        ready += s.h.human->readytoLand;
    }
    EXPECT_TRUE(s.h.body->isSleeping());
    EXPECT_EQ(ungrounded, 0);
    EXPECT_EQ(ready, 0);
    for (const ParticleEffect* p : s.h.particles) EXPECT_EQ(p->playCount(), 0u);
}

TEST(HumanForm, ContactsOffLayerTenChangeNothing) {
    HumanLevel s(/*groundLayer=*/0);
    EXPECT_FALSE(s.h.human->grounded);
    JumpRecord r = followJump(s, 2.0);
    EXPECT_LT(r.leftAt, 0);
    EXPECT_FALSE(s.h.human->grounded);
    EXPECT_FALSE(s.h.human->readytoLand);
    EXPECT_TRUE(s.h.flag("Jump"));  // never cleared: the form never lands on layer 10
    EXPECT_EQ(r.particlePlays, 0u);
    EXPECT_GT(r.rise, 0.1f);  // the push still lifted it
}

}  // namespace
}  // namespace st::game::test
