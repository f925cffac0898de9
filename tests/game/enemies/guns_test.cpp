// Gunmen: the ray gun that sees only the layer "Hero", bullets that hurt the giant by contact and
// do not outlive their time, and the relay for a model whose animation controller sits on a child.
#include "EnemyFixture.h"

#include "game/enemies/AnimationEvents.h"
#include "game/enemies/BulletScript.h"
#include "game/enemies/GunShoot.h"

#include <gmock/gmock.h>

namespace st::game::test {
namespace {

// A ray gun on its own object at (0, 1, 0) facing +z, with its line and light.
struct RayGun {
    GameObject* object = nullptr;
    GunShoot* gun = nullptr;
    LineRenderer* line = nullptr;
    Light* light = nullptr;
};

RayGun makeRayGun(EnemyWorld& w, float range = 100.0f) {
    RayGun g;
    auto o = GameObject::create("Gun");
    o->transform().setPosition(Vec3(0, 1, 0));
    g.line = &o->addComponent<LineRenderer>();
    g.line->setEnabled(false);
    g.light = &o->addComponent<Light>();
    g.light->setEnabled(false);
    g.gun = &o->addComponent<GunShoot>();
    g.gun->range = range;
    g.object = &w.world.attach(o);
    return g;
}

// A bullet template: tagged "Bullet", a 1 kg ball with its burst particles and BulletScript.
std::shared_ptr<GameObject> bulletTemplate() {
    auto b = GameObject::create("Bullet");
    b->setTag("Bullet");
    b->addComponent<SphereCollider>().setRadius(0.1f);
    b->addComponent<RigidBody>();
    auto& burst = b->addComponent<ParticleEffect>();
    burst.playOnAwake = false;
    b->addComponent<BulletScript>();
    return b;
}

struct GunScene : ::testing::Test {
    EnemyWorld w;
    GameObject& ground = w.ground();
    std::shared_ptr<GameObject> bullet = bulletTemplate();

    size_t bulletsFlying() const { return w.world.findAllOfType<BulletScript>().size(); }
    // A wall on the default layer between the gun and anything beyond z = 4.
    GameObject& wall() {
        GameObject& o = w.world.createObject("Wall");
        o.transform().setPosition(Vec3(0, 2, 4));
        o.addComponent<BoxCollider>().setSize(Vec3(6, 4, 0.5f));
        return o;
    }
};

struct RayCase {
    const char* name;
    int targetLayer;     // layer of the giant standing at z = 10
    bool targetIsGiant;  // it carries PlayerScript
    float range;
    bool hits;
    int healthAfter;
};

class RayGunTable : public GunScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayGunTable, SeesOnlyTheHeroLayerThroughWallsAndEnemies) {
    const RayCase& c = GetParam();
    wall();
    makeSoldier(w, {.at = Vec3(0, 0, 6), .floating = true});  // another enemy in the way
    GameObject* target = nullptr;
    PlayerScript* giant = nullptr;
    if (c.targetIsGiant) {
        Giant g = makeGiant(w, Vec3(0, 0, 10), c.targetLayer);
        target = g.object;
        giant = g.player;
    } else {
        target = &w.world.createObject("HeroStatue");
        target->setLayer(c.targetLayer);
        target->transform().setPosition(Vec3(0, 0, 10));
        auto& box = target->addComponent<BoxCollider>();
        box.setSize(Vec3(2, 4, 2));
        box.setCenter(Vec3(0, 2, 0));
    }
    RayGun g = makeRayGun(w, c.range);
    w.frames(2);
    g.gun->Shoot();

    EXPECT_TRUE(g.light->enabled());
    EXPECT_TRUE(g.line->enabled());
    EXPECT_EQ(g.line->position(0), Vec3(0, 1, 0));
    if (c.hits) {
        EXPECT_EQ(g.gun->lastHit().gameObject(), target);
        EXPECT_NEAR(g.line->position(1).z, 10.0f - (c.targetIsGiant ? 1.2f : 1.0f), 0.05f);  // the near face
        EXPECT_EQ(g.line->position(1), g.gun->lastHit().point);
    } else {
        EXPECT_EQ(g.line->position(1), Vec3(0, 1, c.range));  // exactly range along the facing
    }
    if (giant) {
        EXPECT_EQ(giant->currentHealth, c.healthAfter);
    }
    EXPECT_EQ(g.gun->lastRay().origin, Vec3(0, 1, 0));
    EXPECT_EQ(g.gun->lastRay().direction, Vec3(0, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RayGunTable,
    ::testing::Values(RayCase{"GiantOnHero", kHeroLayer, true, 100.0f, true, 99},
                      RayCase{"GiantOnAnotherLayer", 0, true, 100.0f, false, 100},
                      RayCase{"HeroWithoutPlayerScript", kHeroLayer, false, 100.0f, true, 0},
                      RayCase{"GiantOutOfRange", kHeroLayer, true, 7.0f, false, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// A soldier's FinalShoot puts the muzzle light out at 0.2 s; the shot's own DisableEffects at
// 0.5 s finds it out already and changes nothing.
TEST_F(GunScene, TheSoldiersSecondDisableEffectsChangesNothing) {
    Soldier s = makeSoldier(w);
    GameObject& muzzle = s.object->createChild("Muzzle");
    auto& light = muzzle.addComponent<Light>();
    light.setEnabled(false);
    s.enemy->gunLight = &light;
    w.frames(1);
    w.trace.clear();
    const double t0 = w.world.time();
    s.enemy->FinalShoot();
    EXPECT_TRUE(light.enabled());
    std::vector<std::pair<double, bool>> switches;
    bool last = true;
    while (w.world.time() - t0 < 1.0) {
        w.frames(1);
        if (light.enabled() != last) switches.emplace_back(w.world.time() - t0, last = light.enabled());
    }
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_NEAR(switches[0].first, 0.2, 1.0 / 60 + 1e-6);
    EXPECT_EQ(w.trace.of("light").size(), 2u);  // on at the shot, off at 0.2 s: nothing at 0.5 s
}

TEST_F(GunScene, RayGunMaskIsTheHeroLayerAndTheFirstShotsEffectsEndTheSecondsEarly) {
    RayGun g = makeRayGun(w);
    EXPECT_EQ(g.gun->mask(), 1 << kHeroLayer);
    EXPECT_EQ(g.gun->gunLine.get(), g.line);  // its own line renderer, taken at creation
    w.frames(1);
    const double t0 = w.world.time();
    g.gun->FinalShoot();
    w.seconds(0.1);
    g.gun->FinalShoot();
    w.seconds(0.08);  // 0.18 s after the first shot
    EXPECT_TRUE(g.light->enabled());
    EXPECT_TRUE(g.line->enabled());
    w.seconds(0.04);  // 0.22 s: the first shot's DisableEffects put out the second shot too
    EXPECT_FALSE(g.light->enabled());
    EXPECT_FALSE(g.line->enabled());
    const auto lights = w.trace.of("light");
    ASSERT_FALSE(lights.empty());
    EXPECT_EQ(lights.back()["on"], false);
    EXPECT_LT(w.world.time() - t0, 0.25);
}

// A gunman soldier whose shoot clip fires a bullet from its muzzle, facing +z.
struct Gunman {
    Soldier soldier;
    GameObject* muzzle = nullptr;
    ParticleEffect* flash = nullptr;
    Light* light = nullptr;
};

Gunman makeGunman(EnemyWorld& w, std::shared_ptr<GameObject>& bullet, float shootSpeed) {
    Gunman g;
    g.soldier = makeSoldier(w, {.at = Vec3(0, 0, 0), .floating = false});
    g.muzzle = &g.soldier.object->createChild("Muzzle");
    g.muzzle->transform().setLocalPosition(Vec3(0, 1.4f, 0.8f));
    g.flash = &g.muzzle->addComponent<ParticleEffect>();
    g.flash->playOnAwake = false;
    g.light = &g.muzzle->addComponent<Light>();
    g.light->setEnabled(false);
    EnemyScript& e = *g.soldier.enemy;
    e.bullet = bullet.get();
    e.bulletShooter = g.muzzle;
    e.gunParticles = g.flash;
    e.gunLight = g.light;
    e.shootSpeed = shootSpeed;
    return g;
}

TEST_F(GunScene, BulletHurtsTheGiantByContactAndBurstsAwayJustAfter) {
    Giant giant = makeGiant(w, Vec3(0, 0, 8));
    Gunman g = makeGunman(w, bullet, 1000.0f);  // 20 m/s for a 1 kg bullet
    w.frames(2);
    w.trace.clear();
    g.soldier.enemy->FinalShoot();
    ASSERT_EQ(bulletsFlying(), 1u);
    EXPECT_TRUE(g.flash->isPlaying());
    EXPECT_TRUE(g.light->enabled());
    EXPECT_THAT(w.cues(), ::testing::ElementsAre("shoot"));
    BulletScript* b = w.world.findAllOfType<BulletScript>().front();
    GameObject* shot = &b->gameObject();
    EXPECT_EQ(shot->transform().position(), g.muzzle->transform().position());

    double hitAt = -1.0;
    for (int i = 0; i < 120 && bulletsFlying() > 0; ++i) {
        w.frames(1);
        if (hitAt < 0 && giant.player->currentHealth < 100) hitAt = w.world.time();
    }
    ASSERT_GT(hitAt, 0.0);
    EXPECT_EQ(giant.player->currentHealth, 95);  // the giant's own handler took its amount
    EXPECT_EQ(bulletsFlying(), 0u);
    EXPECT_LE(w.world.time() - hitAt, 0.05 + 1.0 / 60 + 1e-6);
    bool burst = false;
    for (const Json& e : w.trace.of("particles")) burst |= e["object"] == "Bullet" && e["event"] == "play";
    EXPECT_TRUE(burst);
    EXPECT_FALSE(g.light->enabled());  // 0.2 s after FinalShoot
}

TEST_F(GunScene, BulletThatNeverMeetsThePlayerIsRemovedAfterItsLifetime) {
    Gunman g = makeGunman(w, bullet, 300.0f);  // lands on the ground and rolls
    w.frames(2);
    g.soldier.enemy->Shoot();
    ASSERT_EQ(bulletsFlying(), 1u);
    const float life = w.world.findAllOfType<BulletScript>().front()->maxLifetime;
    EXPECT_FLOAT_EQ(life, 5.0f);
    w.seconds(life - 0.1);
    EXPECT_EQ(bulletsFlying(), 1u);  // touching the ground does not remove it
    w.seconds(0.2);
    EXPECT_EQ(bulletsFlying(), 0u);

    // A scene can make bullets live longer or shorter.
    bullet->getComponent<BulletScript>()->maxLifetime = 1.0f;
    g.soldier.enemy->Shoot();
    w.seconds(0.9);
    EXPECT_EQ(bulletsFlying(), 1u);
    w.seconds(0.2);
    EXPECT_EQ(bulletsFlying(), 0u);
}

TEST_F(GunScene, GunmanWithoutAShootSpeedSpawnsBulletsThatAreNotPushed) {
    Gunman g = makeGunman(w, bullet, 0.0f);
    w.frames(2);
    g.soldier.enemy->Shoot();
    w.steps(3);
    const Vec3 v = w.world.findAllOfType<BulletScript>().front()->gameObject().getComponent<RigidBody>()->velocity();
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    EXPECT_LT(v.y, 0.0f);  // it only falls
}

TEST_F(GunScene, ShootClipFiresTheBulletAndTheRayOncePerCycle) {
    Gunman g = makeGunman(w, bullet, 1000.0f);
    GameObject& root = *g.soldier.object;
    auto& line = root.addComponent<LineRenderer>();
    line.setEnabled(false);
    root.addComponent<Light>().setEnabled(false);
    auto& gun = root.addComponent<GunShoot>();
    w.frames(2);
    w.trace.clear();
    g.soldier.anim->setBool("Shoot", true);
    w.seconds(1.0);  // the clip (0.6 s, event at 0.3 s) passed its shot twice
    EXPECT_EQ(g.soldier.anim->currentStateName(), "Shoot");
    EXPECT_EQ(bulletsFlying(), 2u);
    EXPECT_EQ(w.cues(), (std::vector<std::string>{"shoot", "shoot"}));
    EXPECT_EQ(gun.lastRay().direction, Vec3(0, 0, 1));
    EXPECT_TRUE(w.errors().empty());
}

TEST_F(GunScene, RelayOnAChildModelFiresBulletsWithoutSoundAndSwitchesThePunchVolume) {
    Soldier s = makeSoldier(w, {.at = Vec3(0, 0, 0), .floating = false});
    s.object->destroyComponent(*s.anim);  // the controller sits on the model instead
    GameObject& model = s.object->createChild("Model");
    auto& anim = model.addComponent<Animator>();
    anim.useController(enemyController("soldier_model.json"));
    GameObject& muzzle = model.createChild("Muzzle");
    muzzle.transform().setLocalPosition(Vec3(0, 1.4f, 0.8f));
    auto& flash = muzzle.addComponent<ParticleEffect>();
    flash.playOnAwake = false;
    auto& light = muzzle.addComponent<Light>();
    light.setEnabled(false);
    auto& relay = model.addComponent<AnimationEvents>();
    relay.Punch = s.punchVolume;
    relay.gunParticles = &flash;
    relay.gunLight = &light;
    relay.bullet = bullet.get();
    relay.bulletShooter = &muzzle;
    s.enemy->anim = &anim;
    w.frames(2);
    EXPECT_EQ(relay.rigi.get(), s.body);  // found on the nearest ancestor
    w.trace.clear();

    anim.setBool("Shoot", true);
    w.seconds(0.4);  // the event at 0.3 s
    EXPECT_EQ(bulletsFlying(), 1u);
    EXPECT_TRUE(w.cues().empty());
    EXPECT_TRUE(light.enabled());
    w.seconds(0.45);  // 0.5 s after the shot the light is out
    EXPECT_FALSE(light.enabled());
    const Vec3 v = w.world.findAllOfType<BulletScript>().front()->gameObject().getComponent<RigidBody>()->velocity();
    EXPECT_GT(v.z, 15.0f);  // 1000 pushes a 1 kg bullet to 20 m/s along the muzzle

    anim.setBool("Shoot", false);
    anim.setTrigger("Punch");
    Collider* fist = s.punchVolume->getComponent<Collider>();
    w.seconds(0.2);
    const bool beforeOn = fist->enabled();
    w.seconds(0.15);  // past EnemyAttack at 0.25 s
    const bool during = fist->enabled();
    w.seconds(0.3);  // past EnemyAttackOff at 0.45 s
    EXPECT_FALSE(beforeOn);
    EXPECT_TRUE(during);
    EXPECT_FALSE(fist->enabled());

    // The soldier's death reaches the model's controller through the link the scene gives it.
    s.enemy->MagicDeath();
    w.frames(2);
    EXPECT_EQ(s.enemy->anim.get(), &anim);
    EXPECT_EQ(anim.currentStateName(), "Death");
}

}  // namespace
}  // namespace st::game::test
