// The soldiers' detection volumes: one pursuit step per physics step while the player stays inside.
#include "EnemyFixture.h"

namespace st::game::test {
namespace {

enum class Kind { Melee, Gunman };

// A soldier standing on the ground (or floating above it), its detection volume on a child, its
// chase target the giant.
struct Pursuer {
    Soldier soldier;
    SoldierDetection* detect = nullptr;
    CharacterController* cc = nullptr;
    Vec3 position() const { return soldier.object->transform().position(); }
};

Pursuer makePursuer(EnemyWorld& w, Kind kind, GameObject& giant, const Vec3& at, bool airborne = false) {
    Pursuer p;
    p.soldier = makeSoldier(w, {.at = at, .giant = &giant, .floating = airborne, .characterController = true});
    GameObject& root = *p.soldier.object;
    p.cc = root.getComponent<CharacterController>();
    GameObject& volume = root.createChild("Detection");
    auto& box = volume.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3(24.0f, 6.0f, 24.0f));
    if (kind == Kind::Melee) p.detect = &volume.addComponent<DetectPlayer>();
    else p.detect = &volume.addComponent<EnemyShoot>();
    p.detect->anim = p.soldier.anim;
    p.detect->enemy = &root;
    p.detect->enemyScript = p.soldier.enemy;
    p.detect->captain = &giant;
    p.detect->cc = p.cc;
    return p;
}

struct PursuitScene : ::testing::Test {
    EnemyWorld w;
    GameObject& ground = w.ground();
};

TEST_F(PursuitScene, OneStepTowardTheCaptainPerPhysicsStepOnlyWhileThePlayerStaysInside) {
    // The giant has two colliders in the volume (its controller and its trigger volume): still
    // one step per physics step.
    Giant g = makeGiant(w, Vec3(0, 0, 9));
    Pursuer p = makePursuer(w, Kind::Melee, *g.object, Vec3(0, 0, 0));
    w.steps(5);
    ASSERT_TRUE(p.cc->isGrounded());
    std::vector<float> z;
    for (int i = 0; i < 6; ++i) {
        w.steps(1);
        z.push_back(p.position().z);
    }
    for (size_t i = 1; i < z.size(); ++i) EXPECT_NEAR(z[i] - z[i - 1], 10.0f * 0.02f, 1e-4f) << "step " << i;
    EXPECT_TRUE(p.soldier.anim->getBool("Run"));
    EXPECT_NEAR(p.soldier.object->transform().forward().z, 1.0f, 1e-4f);
    EXPECT_NEAR(p.detect->distance, 9.0f - z[z.size() - 2], 1e-3f);  // measured before that step's move

    // The player leaves: nothing happens any more, and nothing is undone.
    g.object->transform().setPosition(Vec3(0, 0, 40));
    w.steps(2);
    const Vec3 stoppedAt = p.position();
    w.steps(20);
    EXPECT_EQ(p.position(), stoppedAt);
    EXPECT_TRUE(p.soldier.anim->getBool("Run"));

    // Something else in the volume does not start a pursuit.
    GameObject& crate = w.world.createObject("Crate");
    crate.transform().setPosition(stoppedAt + Vec3(2, 0.5f, 0));
    crate.addComponent<BoxCollider>();
    crate.addComponent<RigidBody>().setUseGravity(false);
    w.steps(10);
    EXPECT_EQ(p.position(), stoppedAt);
}

// One pursuit step in a given situation, for both kinds of soldier.
struct StepCase {
    const char* name;
    Kind kind;
    float gap;          // distance from the soldier to the giant
    float distancemin;
    bool airborne;      // the soldier's controller reports no ground
    bool dead;
    bool steps;         // it moved toward the captain
    bool run;           // "Run" after the step
    bool attacks;       // punch (melee) or "Shoot" set (gunman)
    bool shootCleared;  // "Shoot", set beforehand, was cleared
};

class PursuitStepTable : public PursuitScene, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PursuitStepTable, OneStep) {
    const StepCase& c = GetParam();
    const float height = c.airborne ? 3.0f : 0.0f;
    Giant g = makeGiant(w, Vec3(c.gap, height, 0));  // to the soldier's right (+x)
    Pursuer p = makePursuer(w, c.kind, *g.object, Vec3(0, height, 0), c.airborne);
    p.detect->distancemin = c.distancemin;
    p.detect->setEnabled(false);  // no pursuit while the scene settles
    w.steps(5);
    ASSERT_EQ(p.cc->isGrounded(), !c.airborne);
    if (c.dead) p.soldier.enemy->death = true;
    p.soldier.anim->setBool("Shoot", true);
    p.soldier.anim->setBool("Run", false);
    const Vec3 before = p.position();
    w.trace.clear();

    p.detect->setEnabled(true);
    w.steps(1);
    // (An airborne soldier falls meanwhile: only the horizontal move is the step.)
    const Vec3 moved = p.position() - before;
    const bool stepped = glm::length(Vec2(moved.x, moved.z)) > 1e-4f;
    EXPECT_EQ(stepped, c.steps);
    if (c.steps) {
        EXPECT_NEAR(p.position().x - before.x, 0.2f, 1e-4f);
    }
    EXPECT_EQ(p.soldier.anim->getBool("Run"), c.run);
    EXPECT_EQ(!p.soldier.anim->getBool("Shoot"), c.shootCleared);
    if (!c.dead) {
        EXPECT_NEAR(p.soldier.object->transform().forward().x, 1.0f, 1e-3f);  // turned to the player
        EXPECT_NEAR(p.detect->distance, c.gap, c.airborne ? 1e-2f : 1e-4f);
    } else {
        EXPECT_NEAR(p.soldier.object->transform().forward().z, 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.detect->distance, 0.0f);
    }
    if (c.kind == Kind::Melee) {
        bool punched = false;
        for (const Json& e : w.trace.of("animstate")) punched |= e["state"] == "Punch";
        EXPECT_EQ(punched, c.attacks);
    } else {
        EXPECT_EQ(p.soldier.anim->getBool("Shoot"), c.attacks || !c.shootCleared);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, PursuitStepTable,
    ::testing::Values(
        //        name                  kind          gap  min  air    dead   steps  run    attack shootCleared
        StepCase{"MeleeOutOfRange", Kind::Melee, 6.0f, 1.0f, false, false, true, true, false, true},
        StepCase{"MeleeAtExactlyTheRange", Kind::Melee, 3.0f, 3.0f, false, false, false, true, false, false},
        StepCase{"MeleeInRange", Kind::Melee, 2.0f, 3.0f, false, false, false, false, true, false},
        StepCase{"MeleeAirborneOutOfRange", Kind::Melee, 6.0f, 1.0f, true, false, false, true, false, false},
        StepCase{"MeleeAirborneInRange", Kind::Melee, 2.0f, 3.0f, true, false, false, false, true, false},
        StepCase{"MeleeDead", Kind::Melee, 2.0f, 3.0f, false, true, false, false, false, false},
        StepCase{"GunmanOutOfRange", Kind::Gunman, 6.0f, 1.0f, false, false, true, true, false, true},
        StepCase{"GunmanAtExactlyTheRange", Kind::Gunman, 3.0f, 3.0f, false, false, false, true, false, false},
        StepCase{"GunmanInRange", Kind::Gunman, 2.0f, 3.0f, false, false, false, false, true, false},
        StepCase{"GunmanDead", Kind::Gunman, 6.0f, 1.0f, false, true, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A straight step longer than the way left ends on the captain, not beyond it.
TEST_F(PursuitScene, AStraightStepStopsShortOfPassingTheCaptain) {
    Giant g = makeGiant(w, Vec3(0, 0, 3));
    Pursuer p = makePursuer(w, Kind::Melee, *g.object, Vec3(0, 0, 0));
    p.detect->speed = 1000.0f;  // 20 units a step
    p.detect->distancemin = 0.5f;
    w.steps(5);
    EXPECT_NEAR(p.position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.position().z, 3.0f, 1e-3f);
}

// An enemy's fist switched on over the giant and left on: one blow, on entry, not one a step.
TEST_F(PursuitScene, AVictimInsideAnEnabledFistIsHitOnceOnEntry) {
    Giant g = makeGiant(w, Vec3(0, 0, 0));
    GameObject& fist = w.hitVolume("EPunch", Vec3(0, 2, 0));
    w.steps(2);
    fist.getComponent<Collider>()->setEnabled(true);
    w.steps(50);
    EXPECT_EQ(g.player->currentHealth, 95);
}

TEST_F(PursuitScene, MeleeSoldierInRangePunchesTheGiantThroughItsPunchVolume) {
    Giant g = makeGiant(w, Vec3(0, 0, 2));
    Pursuer p = makePursuer(w, Kind::Melee, *g.object, Vec3(0, 0, 0));
    p.detect->distancemin = 2.5f;
    w.seconds(0.1);
    EXPECT_EQ(p.soldier.anim->currentStateName(), "Punch");
    EXPECT_EQ(g.player->currentHealth, 100);
    w.seconds(0.5);  // past EnemyAttack (0.25 s into the clip): the volume entered the giant
    EXPECT_EQ(g.player->currentHealth, 95);
    EXPECT_FALSE(p.soldier.punchVolume->getComponent<Collider>()->enabled());  // EnemyAttackOff at 0.45 s
    // The trigger is set again on every step in range: the soldier keeps punching.
    w.seconds(1.0);
    EXPECT_EQ(g.player->currentHealth, 90);
    EXPECT_EQ(p.position(), Vec3(0.0f));  // no straight step in range
}

TEST_F(PursuitScene, GunmanNotesThePathFindingAboveItOnItsFirstFrame) {
    Giant g = makeGiant(w, Vec3(0, 0, 30));
    Pursuer p = makePursuer(w, Kind::Gunman, *g.object, Vec3(0, 0, 0));
    auto& agent = p.soldier.object->addComponent<NavMeshAgent>();
    auto& follow = p.soldier.object->addComponent<NavFollow>();
    w.frames(1);
    EXPECT_EQ(p.detect->nav.get(), &agent);
    EXPECT_EQ(p.detect->navFollow.get(), &follow);
    EXPECT_EQ(p.detect->player.get(), g.object);  // looked up every frame
}

}  // namespace
}  // namespace st::game::test
