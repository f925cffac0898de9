// The giant form's three ways of taking damage (enemy blows entering its trigger volume, bullets
// touching it, gunfire through takeDamage), its death, and the hits it takes after death.
#include "LevelFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace st::game::test {
namespace {

// Sends the same 5-point hit at the giant by three routes and compares what each leaves behind. A
// blow goes through strike and the fist's trigger, a bullet flies in as a physics body, and
// gunfire calls takeDamage directly. Health, cues and adverts add up for as long as a
// GiantUnderFire lives, so the expected numbers are running totals. Hits on a dead giant are part
// of the contract too: they lower health further and repeat the death steps.
enum class Path { Blow, Bullet, Gunfire };

struct GiantUnderFire {
    // Declared first, so it is built before the giant and the fist made in it and destroyed after
    // them.
    LevelWorld lw;
    Giant g;
    EnemyFist fist;
    GiantUnderFire() {
        lw.ground();
        g = makeGiant(lw);
        fist = makeFist(lw, "EPunch", Vec3(0.0f, 2.5f, 0.8f));
        // Gives physics and animator a few frames to settle before the first hit.
        lw.frames(10);
    }

    // One hit by the path, through the engine as a level delivers it.
    void hit(Path p) {
        switch (p) {
            case Path::Blow: strike(lw, fist); break;
            case Path::Bullet: {
                GameObject& b = lw.world.createObject("Bullet");
                b.setTag("Bullet");
                // Starts 3 units behind the giant. At speed 30 the twelve frames, about 0.2
                // seconds, carry it some 6 units, enough to reach him.
                b.transform().setPosition(Vec3(0.0f, 2.0f, -3.0f));
                b.addComponent<SphereCollider>().setRadius(0.1f);
                auto& body = b.addComponent<RigidBody>();
                body.setUseGravity(false);
                body.setVelocity(Vec3(0.0f, 0.0f, 30.0f));
                lw.frames(12);
                // Removed after each shot, since twenty hits reuse the same starting point and a
                // spent bullet could touch the giant or the next one.
                lw.world.destroy(b);
                lw.frames(1);
                break;
            }
            case Path::Gunfire:
                g.player->takeDamage(5, Vec3(0.0f, 2.0f, 0.0f));
                lw.frames(1);
                break;
        }
    }
    int count(const std::string& clip) const {
        const auto c = lw.cues();
        return static_cast<int>(std::count(c.begin(), c.end(), clip));
    }
};

struct PathCase {
    const char* name;
    Path path;
    bool punchSound;  // the punch cue on every hit, the pause and the fail cue on death
    int adverts;
};

TEST(PlayerDamage, TwentyHitsKillAndEachPathDiesItsOwnWay) {
    // Only a blow brings the punch cue, the pause and the fail cue; only gunfire brings no advert.
    const PathCase cases[] = {
        {"blow", Path::Blow, true, 1},
        {"bullet", Path::Bullet, false, 1},
        {"gunfire", Path::Gunfire, false, 0},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        GiantUnderFire s;
        Giant& g = s.g;

        s.hit(c.path);
        EXPECT_EQ(g.player->currentHealth, 95);
        EXPECT_FLOAT_EQ(g.health->value(), 95.0f);
        EXPECT_EQ(g.state(), "Hitimpact");

        // Eighteen more hits make nineteen: 100 - 19 × 5 = 5, the last health at which the giant
        // lives.
        for (int i = 2; i <= 19; ++i) s.hit(c.path);
        EXPECT_EQ(g.player->currentHealth, 5);
        EXPECT_FALSE(g.player->isDead());
        EXPECT_FALSE(g.youLose->activeSelf());
        EXPECT_TRUE(g.controls->activeSelf());
        EXPECT_FALSE(g.flag("Death"));
        EXPECT_EQ(s.lw.advertsShown(), 0);

        s.hit(c.path);  // the 20th
        EXPECT_EQ(g.player->currentHealth, 0);
        EXPECT_FLOAT_EQ(g.health->value(), 0.0f);
        EXPECT_TRUE(g.player->isDead());
        EXPECT_TRUE(g.flag("Death"));
        EXPECT_TRUE(g.youLose->activeSelf());
        EXPECT_FALSE(g.controls->activeSelf());
        EXPECT_EQ(s.lw.advertsShown(), c.adverts);
        EXPECT_EQ(audioPaused(s.lw.world), c.punchSound);
        EXPECT_EQ(s.count("playerPunch"), c.punchSound ? 20 : 0);
        EXPECT_EQ(s.count("levelFail"), c.punchSound ? 1 : 0);
        s.lw.frames(2);
        EXPECT_EQ(g.state(), "Death");
        EXPECT_FLOAT_EQ(static_cast<float>(s.lw.world.timeScale()), 1.0f);  // the run goes on

        // A dead form still takes damage and runs the death steps again; no second advert.
        g.youLose->setActive(false);
        // Undoes by hand what the death steps changed, so that the checks after the next hit can
        // only pass if those steps ran again.
        g.controls->setActive(true);
        setAudioPaused(s.lw.world, false);
        s.hit(c.path);
        // Health is not held at zero: the 21st hit takes it to 100 - 105 = -5.
        EXPECT_EQ(g.player->currentHealth, -5);
        EXPECT_TRUE(g.youLose->activeSelf());
        EXPECT_FALSE(g.controls->activeSelf());
        EXPECT_EQ(s.lw.advertsShown(), c.adverts);
        EXPECT_EQ(audioPaused(s.lw.world), c.punchSound);
        EXPECT_EQ(s.count("playerPunch"), c.punchSound ? 21 : 0);
        EXPECT_EQ(s.count("levelFail"), c.punchSound ? 2 : 0);
    }
}

TEST(PlayerDamage, BlowsDrawTheRandomValue) {
    GiantUnderFire s;
    std::set<int> seen;
    for (int i = 0; i < 12; ++i) {
        // -1 is outside the drawn values, so a blow that drew nothing would put -1 in the set and
        // fail the comparison.
        s.g.player->random = -1;
        s.hit(Path::Blow);
        seen.insert(s.g.player->random);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    // A blow draws 0 or 1, so a 7 that survives shows that neither gunfire nor a bullet draws.
    s.g.player->random = 7;
    s.hit(Path::Gunfire);
    s.hit(Path::Bullet);
    EXPECT_EQ(s.g.player->random, 7);
}

TEST(PlayerDamage, OtherTagsAreIgnored) {
    GiantUnderFire s;
    EnemyFist own = makeFist(s.lw, "Punch", Vec3(0.0f, 2.5f, -0.8f));
    EnemyFist plain = makeFist(s.lw, "Untagged", Vec3(0.8f, 2.5f, 0.0f));
    strike(s.lw, own);
    strike(s.lw, plain);
    // The same fist that hurts as "EPunch" is reused, so the tag is all that differs from a blow
    // that lands.
    s.fist.object->setTag("Bullet");  // a bullet's tag only counts on a solid contact
    strike(s.lw, s.fist);
    EXPECT_EQ(s.g.player->currentHealth, 100);
    EXPECT_TRUE(s.lw.cues().empty());
    EXPECT_NE(s.g.state(), "Hitimpact");
}

TEST(PlayerDamage, GunfireOfZeroOnlyPlaysTheImpactUntilTheFormIsDead) {
    GiantUnderFire s;
    Giant& g = s.g;
    g.player->takeDamage(0, Vec3(0.0f));
    s.lw.frames(1);
    EXPECT_EQ(g.state(), "Hitimpact");
    EXPECT_EQ(g.player->currentHealth, 100);
    EXPECT_FALSE(g.youLose->activeSelf());
    EXPECT_FALSE(g.flag("Death"));

    // Exactly 100 brings health to 0, which already counts as dead. The panel is checked with no
    // frame between, so the death steps must run inside the call.
    g.player->takeDamage(100, Vec3(0.0f));
    ASSERT_TRUE(g.youLose->activeSelf());
    g.youLose->setActive(false);
    g.player->takeDamage(0, Vec3(0.0f));  // at 0 health the death steps run again
    EXPECT_TRUE(g.youLose->activeSelf());
    EXPECT_EQ(s.lw.advertsShown(), 0);
}

// Death by gunfire neither shows the advert nor uses it up: the first blow on the dead giant shows
// it, and the bullet and blow after that add none.
TEST(PlayerDamage, DeathAfterGunfireStillGetsTheOneAdvertFromABlow) {
    GiantUnderFire s;
    s.g.player->takeDamage(100, Vec3(0.0f));
    EXPECT_EQ(s.lw.advertsShown(), 0);
    s.hit(Path::Blow);
    s.hit(Path::Bullet);
    s.hit(Path::Blow);
    EXPECT_EQ(s.lw.advertsShown(), 1);
}

}  // namespace
}  // namespace st::game::test
