// The giant form's punch and kick: the controls fire the attack states, whose clip events switch
// the hit volumes and burst the particles.
#include "LevelFixture.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

struct AttackCase {
    const char* name;
    void (PlayerScript::*control)();
    const char* state;
    float on, burst, off;  // clip times of the events in the giant's controller
    bool punchVolume;
};

TEST(PlayerMelee, AttackClipsSwitchTheirVolumeAndBurstTheParticles) {
    const AttackCase cases[] = {
        {"punch", &PlayerScript::Punch, "Punch", 0.25f, 0.35f, 0.5f, true},
        {"kick", &PlayerScript::Kick, "Kick", 0.3f, 0.4f, 0.6f, false},
    };
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld lw;
        lw.ground();
        Giant g = makeGiant(lw);
        lw.frames(10);
        Collider* volume = (c.punchVolume ? g.punchVolume : g.kickVolume)->getComponent<Collider>();
        Collider* other = (c.punchVolume ? g.kickVolume : g.punchVolume)->getComponent<Collider>();

        (g.player->*c.control)();
        lw.frames(1);
        ASSERT_EQ(g.state(), c.state);
        // Clip time of the frame the state was entered in, then when each event's effect showed.
        const double entered = lw.world.time() - lw.world.deltaTime();
        double onAt = -1, offAt = -1, burstAt = -1;
        while (lw.world.time() - entered < 1.2) {
            const double t = lw.world.time() - entered;
            if (volume->enabled() && onAt < 0) onAt = t;
            if (!volume->enabled() && onAt >= 0 && offAt < 0) offAt = t;
            if (g.particles[0]->playCount() > 0 && burstAt < 0) burstAt = t;
            EXPECT_FALSE(other->enabled());
            lw.frames(1);
        }
        const double frame = 1.0 / 60.0 + 1e-4;
        EXPECT_NEAR(onAt, c.on, frame);
        EXPECT_NEAR(offAt, c.off, frame);
        EXPECT_NEAR(burstAt, c.burst, frame);
        for (ParticleEffect* p : g.particles) EXPECT_EQ(p->playCount(), 1u);
        EXPECT_FALSE(volume->enabled());
        EXPECT_EQ(g.state(), "Idle");
    }
}

TEST(PlayerMelee, TheLastEventWinsWhateverCameBefore) {
    LevelWorld lw;
    Giant g = makeGiant(lw);
    Collider* punch = g.punchVolume->getComponent<Collider>();
    Collider* kick = g.kickVolume->getComponent<Collider>();
    g.player->CollisionOn();
    g.player->CollisionOn();
    g.player->CollisionOff();
    EXPECT_FALSE(punch->enabled());
    g.player->CollisionOnK();
    EXPECT_TRUE(kick->enabled());
    EXPECT_FALSE(punch->enabled());
    g.player->CollisionOffK();
    g.player->CollisionOffK();
    EXPECT_FALSE(kick->enabled());
    g.player->particlePlay2();
    for (ParticleEffect* p : g.particles) EXPECT_TRUE(p->isPlaying());
}

TEST(PlayerMelee, AnAttackCutShortLeavesItsVolumeLive) {
    LevelWorld lw;
    lw.ground();
    Giant g = makeGiant(lw);
    lw.frames(10);
    g.player->Punch();
    lw.seconds(0.35);
    ASSERT_TRUE(g.punchVolume->getComponent<Collider>()->enabled());
    g.player->takeDamage(1, Vec3(0.0f));  // plays Hitimpact before the clip's off event
    lw.seconds(1.0);
    EXPECT_NE(g.state(), "Punch");
    EXPECT_TRUE(g.punchVolume->getComponent<Collider>()->enabled());
}

}  // namespace
}  // namespace st::game::test
