// The soldier's reactions to blows, discs and magic, its deaths and what they switch.
#include "EnemyFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/content/ThirdPersonCamera.h"
#include "game/enemies/EnemyBehaviourScript.h"
#include "game/enemies/HitFeedback.h"

#include <gmock/gmock.h>

namespace st::game::test {
namespace {

using ::testing::ElementsAre;

constexpr float kPushSpeed = 100.0f * 0.02f;  // forceImpact over one step on a 1 kg body

struct SoldierScene : ::testing::Test {
    EnemyWorld w;
    GameObject& giant = w.facing("GiantForm", Vec3(1, 0, 0));  // the giant faces +x
    Soldier s = makeSoldier(w, {.giant = &giant, .targetForward = Vec3(0, 0, 1)});
    SoldierScene() { w.steps(2); }  // awake, start, the first animator update

    GameObject& volume(const std::string& tag) { return w.hitVolume(tag, s.object->transform().position() + Vec3(0, 0.9f, 0)); }
    bool markerOnMap() const {
        const MinimapMarkerState* m = w.minimap->marker(*s.object);
        return m && !m->fading;
    }
};

// What each kind of blow does to a fresh soldier with default health.
struct HitCase {
    const char* tag;
    bool dies;
    float healthAfter;
    Vec3 push;  // velocity the knock-back leaves (giant faces +x)
    std::vector<std::string> cues;
    bool gotHit;  // the flinch state is played
};

class SoldierHitTable : public SoldierScene, public ::testing::WithParamInterface<HitCase> {};

TEST_P(SoldierHitTable, ReactsByTheStrikingObjectsTag) {
    const HitCase& c = GetParam();
    std::vector<std::string> states;
    GameObject& v = volume(c.tag);
    w.trace.clear();
    w.strike(v);
    for (const Json& e : w.trace.of("animstate"))
        if (e["object"] == "Soldier") states.push_back(e["state"]);

    EXPECT_EQ(s.enemy->death, c.dies);
    EXPECT_FLOAT_EQ(s.enemy->EnemyHealth, c.healthAfter);
    EXPECT_EQ(s.marker->activeSelf(), !c.dies);
    EXPECT_EQ(markerOnMap(), !c.dies);
    EXPECT_EQ(s.anim->getBool("Death"), c.dies);
    EXPECT_NEAR(s.velocity().x, c.push.x, 1e-3f);
    EXPECT_NEAR(s.velocity().y, c.push.y, 1e-3f);
    EXPECT_NEAR(s.velocity().z, c.push.z, 1e-3f);
    EXPECT_EQ(w.cues(), c.cues);
    EXPECT_EQ(std::find(states.begin(), states.end(), "GotHit") != states.end(), c.gotHit);
    if (c.dies) {
        w.frames(1);
        EXPECT_EQ(s.anim->currentStateName(), "Death");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SoldierHitTable,
    ::testing::Values(
        HitCase{"Punch", true, 200.0f, Vec3(kPushSpeed, kPushSpeed, 0), {}, false},  // up and along the giant
        HitCase{"Kick", true, 200.0f, Vec3(kPushSpeed, 0, 0), {}, false},            // along the giant only
        HitCase{"HPunch", false, 190.0f, Vec3(0), {"enemyPunch"}, true},
        HitCase{"HKick", false, 190.0f, Vec3(0), {}, true},
        HitCase{"EPunch", false, 200.0f, Vec3(0), {}, false},  // an enemy's own blow: ignored
        HitCase{"Bullet", false, 200.0f, Vec3(0), {}, false}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(SoldierScene, MarkerGoesInTheSamePhysicsStepAsTheKillingBlow) {
    // What a level controller counting markers at each physics step sees, and when the marker
    // actually went: inside the step's contact callbacks (the fixed step is the frame time
    // there), long before disable runs.
    struct StepProbe : Behaviour {
        ST_COMPONENT(StepProbe)
    public:
        EnemyScript* enemy = nullptr;
        std::vector<std::pair<size_t, bool>> seen;  // (markers left, soldier dead) at each step
        static void describe(Fields<StepProbe>&) {}
        void fixedUpdate() override { seen.emplace_back(world().countActiveWithTag("Surrender"), enemy->death); }
    };
    struct GoneProbe : Behaviour {
        ST_COMPONENT(GoneProbe)
    public:
        float deltaTimeAtDisable = -1.0f;
        uint64_t stepAtDisable = 0;
        static void describe(Fields<GoneProbe>&) {}
        void onDisable() override {
            deltaTimeAtDisable = deltaTime();
            stepAtDisable = physicsOf(world())->stepCount();
        }
    };
    auto& probe = w.world.createObject("Probe").addComponent<StepProbe>();
    probe.enemy = s.enemy;
    auto& gone = s.marker->addComponent<GoneProbe>();
    GameObject& v = volume("Kick");
    w.steps(1);
    probe.seen.clear();

    v.getComponent<Collider>()->setEnabled(true);
    const uint64_t before = physicsOf(w.world)->stepCount();
    w.frames(1, 0.02f);  // exactly one physics step
    EXPECT_EQ(w.markersLeft(), 0u);
    EXPECT_EQ(gone.stepAtDisable, before + 1);
    EXPECT_FLOAT_EQ(gone.deltaTimeAtDisable, 0.02f);
    w.frames(1, 0.02f);
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0], std::make_pair(size_t{1}, false));  // before the kill's step
    EXPECT_EQ(probe.seen[1], std::make_pair(size_t{0}, true));   // the very next step
}

TEST_F(SoldierScene, GiantBlowOnADeadSoldierPushesAgainAndSchedulesAnotherDisable) {
    GameObject& kick = volume("Kick");
    w.strike(kick);
    ASSERT_TRUE(s.enemy->death);
    s.body->setVelocity(Vec3(0));
    w.steps(1);
    GameObject& punch = volume("Punch");
    w.trace.clear();
    w.strike(punch);
    EXPECT_NEAR(s.velocity().x, kPushSpeed, 1e-3f);
    EXPECT_NEAR(s.velocity().y, kPushSpeed, 1e-3f);
    EXPECT_FLOAT_EQ(s.enemy->EnemyHealth, 200.0f);
    EXPECT_TRUE(w.cues().empty());
    // Each kill scheduled its own disable, 2 s of game clock after it: the death camera, shown
    // by hand, is put away twice.
    const double secondKill = w.world.time();
    s.deathCam->setActive(true);
    while (s.deathCam->activeSelf() && w.world.time() < secondKill + 3) w.steps(1);
    const double firstDisable = w.world.time();
    s.deathCam->setActive(true);
    while (s.deathCam->activeSelf() && w.world.time() < secondKill + 3) w.steps(1);
    EXPECT_FALSE(s.deathCam->activeSelf());
    EXPECT_LT(firstDisable, secondKill + 1.95);
    EXPECT_NEAR(w.world.time(), secondKill + 2.0 - 0.04, 0.05);
}

TEST_F(SoldierScene, HumanBlowsOnADeadSoldierDoNothing) {
    w.strike(volume("Kick"));
    ASSERT_TRUE(s.enemy->death);
    s.body->setVelocity(Vec3(0));
    w.trace.clear();
    w.strike(volume("HPunch"));
    w.strike(volume("HKick"));
    EXPECT_FLOAT_EQ(s.enemy->EnemyHealth, 200.0f);
    EXPECT_TRUE(w.cues().empty());
    EXPECT_EQ(s.velocity(), Vec3(0));
    for (const Json& e : w.trace.of("animstate")) EXPECT_NE(e["state"], "GotHit");
}

TEST_F(SoldierScene, TwentiethHumanBlowKillsAlongTheTargetFacingWithTheDeathCueFirst) {
    GameObject& v = volume("HPunch");
    for (int i = 0; i < 19; ++i) w.strike(v);
    EXPECT_FLOAT_EQ(s.enemy->EnemyHealth, 10.0f);
    EXPECT_FALSE(s.enemy->death);
    EXPECT_TRUE(s.marker->activeSelf());
    EXPECT_EQ(s.velocity(), Vec3(0));
    w.trace.clear();
    w.strike(v);
    EXPECT_FLOAT_EQ(s.enemy->EnemyHealth, 0.0f);
    EXPECT_TRUE(s.enemy->death);
    EXPECT_FALSE(s.marker->activeSelf());
    EXPECT_NEAR(s.velocity().z, kPushSpeed, 1e-3f);  // the target faces +z, the giant +x
    EXPECT_NEAR(s.velocity().x, 0.0f, 1e-3f);
    EXPECT_THAT(w.cues(), ElementsAre("enemyDied", "enemyPunch"));
    const auto removals = w.trace.of("minimap-remove");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0]["immediate"], false);  // the marker fades out
}

TEST_F(SoldierScene, DiscKillCutsToTheDeathCameraInSlowMotionUntilDisable) {
    GameObject& disc = w.world.createObject("Disc");
    disc.setTag("Spinner");
    disc.transform().setPosition(s.object->transform().position() + Vec3(-3, 0.9f, 0));
    disc.addComponent<SphereCollider>().setRadius(0.3f);
    auto& discBody = disc.addComponent<RigidBody>();
    discBody.setUseGravity(false);
    discBody.setVelocity(Vec3(20, 0, 0));
    w.world.setTimeScale(0.2f);  // the disc's lock-on cut is running
    int frames = 0;
    while (!s.enemy->death && frames++ < 200) w.frames(1);
    ASSERT_TRUE(s.enemy->death);
    EXPECT_FALSE(s.marker->activeSelf());
    EXPECT_FALSE(w.cameraX->activeSelf());
    EXPECT_FALSE(w.cameraX->getComponent<Camera>()->enabled());
    EXPECT_EQ(s.enemy->playerCam.get(), w.cameraX);
    EXPECT_TRUE(s.deathCam->activeSelf());
    EXPECT_FALSE(s.cube->activeSelf());
    EXPECT_FLOAT_EQ(w.world.timeScale(), 0.4f);
    EXPECT_THAT(w.cues(), ElementsAre("enemyDied"));

    // The game is paused for a while: the 2 s of game clock wait with it.
    const double killedAt = w.world.time();
    w.world.setTimeScale(0.0f);
    w.seconds(5);
    EXPECT_TRUE(s.deathCam->activeSelf());
    w.world.setTimeScale(0.4f);
    w.seconds(4.8);  // 1.92 s of game clock
    EXPECT_LT(w.world.time() - killedAt, 2.0);
    EXPECT_TRUE(s.deathCam->activeSelf());
    EXPECT_FLOAT_EQ(w.world.timeScale(), 0.4f);
    w.seconds(0.5);
    EXPECT_FALSE(s.deathCam->activeSelf());
    EXPECT_TRUE(w.mainCam->activeSelf());
    EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
}

TEST_F(SoldierScene, DiscOnADeadSoldierAndMagicOnADeadSoldierDoNothing) {
    s.enemy->MagicDeath();
    ASSERT_TRUE(s.enemy->death);
    EXPECT_EQ(w.logCount("eFFECT"), 1);
    EXPECT_NEAR(s.velocity().x, 0.0f, 1e-3f);  // the pushes act at the next step
    w.steps(1);
    EXPECT_NEAR(s.velocity().x, kPushSpeed, 1e-3f);
    EXPECT_NEAR(s.velocity().y, kPushSpeed, 1e-3f);
    EXPECT_FALSE(s.marker->activeSelf());
    EXPECT_THAT(w.cues(), ElementsAre("enemyDied"));
    w.seconds(3);
    EXPECT_TRUE(w.trace.of("timescale").empty());  // no disable after a magic kill

    s.body->setVelocity(Vec3(0));
    w.trace.clear();
    s.enemy->MagicDeath();
    ContactCounter& disc = throwDisc(w, s.object->transform().position() + Vec3(-2, 0.9f, 0), Vec3(15, 0, 0), *s.object);
    w.seconds(0.5);
    EXPECT_GE(disc.touches, 1);  // the disc did strike the dead soldier
    EXPECT_EQ(w.logCount("eFFECT"), 0);
    EXPECT_TRUE(w.cues().empty());
    EXPECT_TRUE(w.cameraX->activeSelf());
    EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);
}

TEST_F(SoldierScene, EmptyLinksSkipOnlyTheirOwnSteps) {
    s.enemy->Surrender = ObjectLink();
    s.enemy->character = ObjectLink();
    s.enemy->Camerax = ObjectLink();
    s.enemy->MainCam = ObjectLink();
    w.world.destroy(*w.cameraX);
    GameObject& disc = w.world.createObject("Disc");
    disc.setTag("Spinner");
    disc.transform().setPosition(s.object->transform().position() + Vec3(-2, 0.9f, 0));
    disc.addComponent<SphereCollider>().setRadius(0.3f);
    disc.addComponent<RigidBody>().setUseGravity(false);
    disc.getComponent<RigidBody>()->setVelocity(Vec3(15, 0, 0));
    w.seconds(0.5);
    ASSERT_TRUE(s.enemy->death);
    EXPECT_FALSE(s.enemy->playerCam);
    EXPECT_FLOAT_EQ(w.world.timeScale(), 0.4f);
    w.seconds(6);
    EXPECT_FLOAT_EQ(w.world.timeScale(), 1.0f);  // disable still ran
    EXPECT_TRUE(s.marker->activeSelf());        // unlinked: this marker keeps the level going
}

TEST_F(SoldierScene, PunchClipSwitchesThePunchVolumeAndStateBehavioursFindTheSoldier) {
    Collider* fist = s.punchVolume->getComponent<Collider>();
    std::vector<std::pair<double, bool>> switches;
    s.anim->setTrigger("Punch");
    bool last = fist->enabled();
    for (int i = 0; i < 60; ++i) {
        w.frames(1);
        if (fist->enabled() != last) switches.emplace_back(s.anim->stateTime(), last = fist->enabled());
    }
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_TRUE(switches[0].second);
    EXPECT_NEAR(switches[0].first, 0.25, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(switches[1].second);
    EXPECT_NEAR(switches[1].first, 0.45, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();

    EnemyBehaviourScript state;
    EXPECT_EQ(state.soldier(), nullptr);
    state.onStateEnter(*s.anim, *s.object);
    EXPECT_EQ(state.soldier(), s.enemy);
    GameObject& other = w.world.createObject("Other");
    EnemyScript& otherEnemy = other.addComponent<EnemyScript>();
    state.onStateEnter(*s.anim, other);
    EXPECT_EQ(state.soldier(), s.enemy);  // looked up once
    EXPECT_NE(state.soldier(), &otherEnemy);
}

// A soldier struck in the middle of its punch clip (fist live, before "EnemyAttackOff") never
// gets that event: every death and the human blows' flinch put the fist out, and it stays out.
TEST_F(SoldierScene, ABlowInTheMiddleOfAPunchPutsTheFistOut) {
    struct Case {
        const char* name;
        float health;          // before the blow
        const char* tag;       // a hit volume's kind, or nullptr for the calls below
        bool disc, magic;
        bool dies;
    } cases[] = {
        {"giant punch", 200.0f, "Punch", false, false, true},
        {"giant kick", 200.0f, "Kick", false, false, true},
        {"human punch, flinch", 200.0f, "HPunch", false, false, false},
        {"human kick, flinch", 200.0f, "HKick", false, false, false},
        {"human punch, lethal", 10.0f, "HPunch", false, false, true},
        {"disc", 200.0f, nullptr, true, false, true},
        {"magic", 200.0f, nullptr, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyWorld world;
        GameObject& giantForm = world.facing("GiantForm", Vec3(1, 0, 0));
        Soldier soldier = makeSoldier(world, {.giant = &giantForm});
        world.steps(2);
        soldier.enemy->EnemyHealth = c.health;
        Collider* fist = soldier.punchVolume->getComponent<Collider>();
        soldier.anim->setTrigger("Punch");
        for (int i = 0; i < 60 && !fist->enabled(); ++i) world.frames(1);
        ASSERT_TRUE(fist->enabled());
        const Vec3 at = soldier.object->transform().position();
        if (c.tag) {
            GameObject& v = world.hitVolume(c.tag, at + Vec3(0, 0.9f, 0));
            v.getComponent<Collider>()->setEnabled(true);
            world.steps(1);
        } else if (c.disc) {
            GameObject& disc = world.world.createObject("Disc");
            disc.setTag("Spinner");
            disc.transform().setPosition(at + Vec3(-1.5f, 0.9f, 0));
            disc.addComponent<SphereCollider>().setRadius(0.3f);
            auto& body = disc.addComponent<RigidBody>();
            body.setUseGravity(false);
            body.setVelocity(Vec3(30, 0, 0));
            for (int i = 0; i < 30 && !soldier.enemy->death; ++i) world.steps(1);
        } else if (c.magic) {
            soldier.enemy->MagicDeath();
        }
        EXPECT_EQ(soldier.enemy->death, c.dies);
        EXPECT_FALSE(fist->enabled());
        world.seconds(2);
        EXPECT_FALSE(fist->enabled());
    }
}

TEST_F(SoldierScene, HealthIsSetWhenAnInactiveSoldierFirstWakes) {
    SoldierSetup later;
    later.at = Vec3(10, 5, 0);
    auto root = GameObject::create("Sleeper");
    root->setActive(false);
    auto& e = root->addComponent<EnemyScript>();
    e.EnemyHealth = 55.0f;  // a scene value is overwritten at creation
    GameObject& o = w.world.attach(root);
    w.frames(1);
    EXPECT_FLOAT_EQ(e.EnemyHealth, 55.0f);
    o.setActive(true);
    EXPECT_FLOAT_EQ(e.EnemyHealth, 200.0f);
}

// A blow that lands is seen: the struck body lights up for a moment, the giant's sparks go off
// at the body (not where they sit in front of the giant), and a kill shakes the gameplay camera
// a little, which then settles where it would have been.
TEST_F(SoldierScene, ALandedBlowFlashesTheBodySparksAtItAndAKillShakesTheCamera) {
    GameObject& model = s.object->createChild("Model");
    auto& look = model.addComponent<MeshRenderer>();
    look.setColor(Color{0.2f, 0.3f, 0.2f, 1.0f});
    // The giant form with its sparks, and its punch volume reaching the soldier.
    GameObject& form = w.world.createObject("Giant");
    form.transform().setPosition(s.object->transform().position() + Vec3(-4, 0, 0));
    auto& player = form.addComponent<PlayerScript>();
    GameObject& sparks = form.createChild("Sparks1");
    sparks.transform().setLocalPosition(Vec3(0, 3, 4));
    auto& fx = sparks.addComponent<ParticleEffect>();
    fx.playOnAwake = false;
    player.par1 = &fx;
    GameObject& fist = form.createChild("PunchVolume");
    fist.setTag("Punch");
    fist.transform().setPosition(s.object->transform().position() + Vec3(-0.3f, 0.9f, 0));
    auto& box = fist.addComponent<BoxCollider>();
    box.setSize(Vec3(0.6f));
    box.setTrigger(true);
    box.setEnabled(false);
    // The gameplay camera, following the giant.
    form.setTag("Player");
    GameObject& camObject = w.world.createObject("GameplayCamera");
    auto& cam = camObject.addComponent<ThirdPersonCamera>();
    w.steps(5);
    const Vec3 steady = camObject.transform().position();

    box.setEnabled(true);
    w.steps(1);
    box.setEnabled(false);
    ASSERT_TRUE(s.enemy->death);
    EXPECT_EQ(look.color(), s.object->getComponent<BodyFlash>()->flashColor);
    EXPECT_TRUE(fx.isPlaying());
    const Vec3 burst = sparks.transform().position();
    const Vec3 chest = s.object->transform().position() + Vec3(0, 1.1f, 0);
    EXPECT_LT(glm::length(burst - chest), 0.6f);
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        w.steps(1);
        moved = std::max(moved, glm::length(camObject.transform().position() - steady));
    }
    EXPECT_GT(moved, 0.1f);
    EXPECT_LT(moved, 1.0f);
    EXPECT_EQ(look.color(), (Color{0.2f, 0.3f, 0.2f, 1.0f}));  // the flash is over
    w.steps(30);
    EXPECT_LT(glm::length(camObject.transform().position() - steady), 1e-3f);
    (void)cam;

    // A blow on the body already down (it was knocked away: the fist follows) flashes it again
    // but shakes nothing.
    fist.transform().setPosition(s.object->transform().position() + Vec3(-0.3f, 0.9f, 0));
    box.setEnabled(true);
    w.steps(1);
    box.setEnabled(false);
    EXPECT_EQ(look.color(), s.object->getComponent<BodyFlash>()->flashColor);
    float again = 0.0f;
    for (int i = 0; i < 10; ++i) {
        w.steps(1);
        again = std::max(again, glm::length(camObject.transform().position() - steady));
    }
    EXPECT_LT(again, 1e-3f);
}

}  // namespace
}  // namespace st::game::test
